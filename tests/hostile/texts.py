#!/usr/bin/env python3
"""Writes the texts that the hostile-input cases paste into the window.

Usage: texts.py FOLDER

For every text NAME it writes FOLDER/NAME.paste, the UTF-8 bytes put on the
clipboard, and, when one symbol holds the text, FOLDER/NAME.expect, the bytes
a reader must decode from the preview: ISO-8859-1 when every letter lies
within it, otherwise a UTF-8 byte order mark and the UTF-8 form.  A text
without .expect is too long for any symbol.
"""
import os
import sys

ALPHANUMERIC = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"
LATIN1 = "aé ßÿ,Öx\u00a0q"  # letters above 0x7F take one byte each, and no-break space
BOM = b"\xef\xbb\xbf"


def cycled(pattern, count):
    return (pattern * (count // len(pattern) + 1))[:count]


def repeated_to_bytes(pattern, size):
    """Whole copies of pattern, about size bytes in UTF-8."""
    return pattern * (size // len(pattern.encode("utf-8")))


def many_lines(count):
    return "".join("Zeile %d\n" % i for i in range(count))


# name: (text, fits in one symbol)
TEXTS = {
    # one character in each of the modes
    "one-digit": ("7", True),
    "one-capital": ("Q", True),
    "one-space": (" ", True),
    "one-small": ("q", True),
    "one-latin1": ("ÿ", True),
    "one-euro": ("€", True),
    "one-newline": ("\n", True),
    # the most one symbol holds at level L, and one more
    "numeric-full": (cycled("8031596247", 7089), True),
    "numeric-over": (cycled("8031596247", 7090), False),
    "alphanumeric-full": (cycled(ALPHANUMERIC, 4296), True),
    "alphanumeric-over": (cycled(ALPHANUMERIC, 4297), False),
    "latin1-full": (cycled(LATIN1, 2953), True),
    "latin1-over": (cycled(LATIN1, 2954), False),
    # 983 euro signs of 3 bytes and one letter: 2950 bytes after the 3-byte BOM
    "utf8-full": ("€" * 983 + "a", True),
    "utf8-over": ("€" * 983 + "ab", False),
    # big pastes
    "paste-100k-digits": (cycled("0123456789", 100_000), False),
    "paste-1m-lines": (repeated_to_bytes("Ligne ü € 😀 שלום\n", 1_000_000), False),
    # scripts and marks that change how text is drawn, not what it holds
    "right-to-left": ("שלום עולם — مرحبا بالعالم \u202eabc\u202c \u200fx", True),
    "combining": ("e\u0301 a\u0308 n\u0303 Z\u0334\u0321\u031b\u0348\u031c\u0343\u0344 \u0915\u094d\u0937", True),
    "emoji": ("👩\u200d👩\u200d👧\u200d👦 🇩🇪 1\ufe0f\u20e3 👍🏽 ❤\ufe0f 😀", True),
    # line ends
    "newlines-full": ("\n" * 2953, True),
    "lines-300": (many_lines(300), True),
    "line-ends-mixed": ("a\r\nb\rc\n\nd\u2028e", True),
    "lines-200k": ("\n" * 200_000, False),
}

COMMENTS = {
    "comment-right-to-left": "שלום — مرحبا \u202eabc",
    "comment-combining": "e\u0301 Z\u0334\u0321\u031b\u0348\u0343 \u0915\u094d\u0937",
    "comment-emoji": "👩\u200d👩\u200d👧\u200d👦 🇩🇪 👍🏽",
    "comment-lines": "first\nsecond\nthird",
    "comment-100k": cycled("W", 100_000),
    "comment-1m": cycled("W", 1_000_000),
}


def expected(text):
    if all(ord(c) < 256 for c in text):
        return text.encode("latin-1")
    return BOM + text.encode("utf-8")


def main():
    folder = sys.argv[1]
    for name, (text, fits) in TEXTS.items():
        with open(os.path.join(folder, name + ".paste"), "wb") as out:
            out.write(text.encode("utf-8"))
        if fits:
            with open(os.path.join(folder, name + ".expect"), "wb") as out:
                out.write(expected(text))
    for name, text in COMMENTS.items():
        with open(os.path.join(folder, name + ".paste"), "wb") as out:
            out.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
