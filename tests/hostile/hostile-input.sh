#!/usr/bin/env bash
# Hostile input in the real window: texts at and just beyond what one symbol
# holds, big and broken pastes, scripts and marks that draw unusually, bursts
# of clicks, extreme window sizes and saves that cannot succeed. Every case
# ends with the same proof of life: the program runs, no dialog is left open,
# and a Generate of a short text repaints the preview to a symbol ZBar reads.
# A failed case is reported and the program restarted, so one fault does not
# hide the others.
# Usage: hostile-input.sh PATH-TO-KAVREL GROUP
#   GROUP: texts, pastes, clipboard, comment, actions or save
set -euo pipefail

program=$(realpath "$1")
group=$2
here=$(dirname "$(realpath "$0")")
# shellcheck source=../window-driver.sh
source "$here/../window-driver.sh"
driver_begin
mkdir -p "$work/texts"

python3 "$here/texts.py" "$work/texts"
T=$work/texts
wrapper=()
failures=()

# Runs one case in a subshell, so that a failing check ends only that case.
run_case() {
  local title=$1 status=0
  shift
  cases=$((cases + 1))
  step "$title"
  if [ -z "$pid" ] || ! alive; then
    kill_program
    launch "${wrapper[@]}"
  fi
  set +e
  (
    set -e
    "$@"
    still_responsive
  )
  status=$?
  set -e
  if [ "$status" != 0 ]; then
    failures+=("$title")
    if ! alive; then
      status=0
      wait "$pid" 2>/dev/null || status=$?
      echo "FAIL: the program ended with status $status during: $title" >&2
      pid=
    fi
    kill_program
  fi
}

# --- texts in the memo ---------------------------------------------------------

# Large enough for a version 40 symbol at five pixels a module.
BIG_W=1400
BIG_H=1000

case_symbol() {
  place_window $BIG_W $BIG_H
  set_text "$T/$1.paste"
  generate_expecting "$T/$1.expect"
}
# With PHRASES... after the name, the message must state each of them.
case_too_long() {
  local name=$1 phrase
  shift
  place_window $BIG_W $BIG_H
  set_text "$T/$name.paste"
  if [ $# = 0 ]; then
    expect_too_long_message
  else
    expect_too_long_message read
    for phrase in "$@"; do
      grep -qF "$phrase" <<<"$dialog_text" || fail "the message does not say '$phrase': $dialog_text"
    done
  fi
  clear_text
}
case_empty() {
  place_window $BIG_W $BIG_H
  case_symbol one-digit
  clear_text
  poll eval 'click "$GENERATE"; preview_is_white' || fail "the empty text leaves the symbol in the preview"
  [ -z "$(dialogs)" ] || fail "a dialog for the empty text"
  click "$GENERATE"
  click "$GENERATE"
  preview_is_white || fail "Generate on the empty text paints something"
}

group_texts() {
  run_case "the empty text: a white preview and no message" case_empty
  local name mode
  for name in one-digit one-capital one-space one-small one-latin1 one-euro one-newline; do
    run_case "one character: $name" case_symbol "$name"
  done
  # mode|what the message must say of it
  local row limit
  for row in "numeric|7089 digits" "alphanumeric|4296 characters" "latin1|2953 letters of Latin-1" \
    "utf8|2950 bytes of other text in UTF-8"; do
    IFS='|' read -r mode limit <<<"$row"
    run_case "$mode, as much as one symbol holds: version 40" case_symbol "$mode-full"
    run_case "$mode, one more: the too-long message states the limit, and a white preview" \
      case_too_long "$mode-over" "$limit"
  done
  for name in right-to-left combining emoji newlines-full lines-300 line-ends-mixed; do
    run_case "text: $name" case_symbol "$name"
  done
}

group_pastes() {
  run_case "a 100 kB paste of digits: too long" case_too_long paste-100k-digits
  run_case "a 1 MB paste of lines in several scripts: too long" case_too_long paste-1m-lines
  run_case "200000 empty lines: too long" case_too_long lines-200k
}

# --- bytes on the clipboard that are not plain UTF-8 -----------------------------

# Pastes the bytes of printf format $3, offered as target $2, into box $1
# (memo or comment). GTK takes the part it can convert (then $4 is what the
# preview must read: a printf format for the memo, "taken" for the comment)
# or refuses the whole paste with a warning ($4 = refused), and the box keeps
# its text.
case_raw_paste() {
  local box=$1 target=$2 bytes=$3 outcome=$4 warnings
  place_window 900 700
  clear_comment
  set_text_string "before the paste"
  generate_expecting "$work/string"
  printf "$bytes" >"$work/raw"
  put_on_clipboard "$work/raw" "$target"
  warnings=$(grep -c 'Error converting' "$log" || true)
  focus_main
  if [ "$box" = memo ]; then click "$MEMO"; else click "$EDIT"; fi
  xdotool key ctrl+a ctrl+v
  if [ "$outcome" = refused ]; then
    poll eval '[ "$(grep -c "Error converting" "$log")" -gt "$warnings" ]' || fail "no sign that the paste was refused"
    generate_expecting "$work/string"
    [ "$box" = memo ] || ! comment_strip_has_ink || fail "a refused paste left a comment"
  elif [ "$box" = memo ]; then
    printf "$outcome" >"$work/taken"
    generate_expecting "$work/taken"
  else
    poll eval 'preview_decodes_to "$work/string" && comment_strip_has_ink' || fail "the pasted comment is not drawn"
    clear_comment
  fi
}

RAW_PASTES=(
  # title|target|bytes (printf)|what the memo then holds
  "a NUL inside the text|UTF8_STRING|ab\\0cd|ab"
  "bytes that are no UTF-8|UTF8_STRING|zz\\377\\376\\300\\200ok|refused"
  "a surrogate in UTF-8 form|UTF8_STRING|x\\355\\240\\200y|refused"
  "a sequence cut off at the end|UTF8_STRING|abc\\342\\202|refused"
  "Latin-1 bytes offered as STRING|STRING|zz\\377\\351ok|zz\\377\\351ok"
  "a NUL and a stray byte as text/plain|text/plain|n\\0ul\\377x|n"
  "no UTF-8 as text/plain;charset=utf-8|text/plain;charset=utf-8|\\377\\376|refused"
)

group_clipboard() {
  local row title target bytes outcome
  for row in "${RAW_PASTES[@]}"; do
    IFS='|' read -r title target bytes outcome <<<"$row"
    run_case "clipboard into the memo: $title" case_raw_paste memo "$target" "$bytes" "$outcome"
    [ "$outcome" = refused ] || outcome=taken
    run_case "clipboard into the comment: $title" case_raw_paste comment "$target" "$bytes" "$outcome"
  done
}

# --- the comment ---------------------------------------------------------------

# The comment is drawn over the preview's top-left corner; with a small symbol
# in a large preview it lies within the quiet zone and the symbol stays readable.
case_comment() {
  place_window 900 700
  set_text_string "the comment's case"
  generate_expecting "$work/string"
  set_comment "$T/$1.paste"
  poll_long eval 'preview_decodes_to "$work/string" && comment_strip_has_ink' || fail "the comment is not drawn"
  clear_comment
  poll eval 'preview_decodes_to "$work/string" && ! comment_strip_has_ink' || fail "the comment stays"
}

group_comment() {
  local name
  for name in comment-right-to-left comment-combining comment-emoji comment-lines comment-100k comment-1m; do
    run_case "comment: $name" case_comment "$name"
  done
}

# --- clicks and sizes ----------------------------------------------------------

burst() { xdotool mousemove --window "$main" $GENERATE click --repeat 20 --delay 15 1; }

case_burst_symbol() {
  place_window $BIG_W $BIG_H
  # The paste lands somewhere within the burst.
  set_text "$T/alphanumeric-full.paste"
  burst
  generate_expecting "$T/alphanumeric-full.expect"
  burst
  generate_expecting "$T/alphanumeric-full.expect"
}
case_burst_too_long() {
  place_window $BIG_W $BIG_H
  set_text "$T/numeric-over.paste"
  expect_too_long_message
  # The message is modal: the clicks that follow the first reach no handler.
  burst
  expect_too_long_message
  sleep 1
  [ -z "$(dialogs)" ] || fail "another message after the burst: $(dialogs | tr '\n' ' ')"
  clear_text
}
case_minimum() {
  local w=$((MIN_WIDTH - PANEL_WIDTH - 2 * BEVEL)) h=$((MIN_HEIGHT - 2 * BEVEL))
  place_window "$MIN_WIDTH" "$MIN_HEIGHT"
  [ "$(minimum_size)" = "${MIN_WIDTH}x${MIN_HEIGHT}" ] || fail "minimum size $(minimum_size), not ${MIN_WIDTH}x${MIN_HEIGHT}"
  set_text "$T/one-capital.paste"
  generate_expecting "$T/one-capital.expect"
  [ "$(identify -format '%wx%h' "$work/preview.png")" = "${w}x${h}" ] || fail "the preview is not ${w}x${h}"
  convert "$work/preview.png" -crop "${w}x$((h - w))+0+$w" +repage "$work/below.png"
  white "$work/below.png" || fail "the symbol does not fit the preview's width"
}
# Without a window manager nothing holds the window to its minimum size; the
# preview then has no width at all.
case_below_minimum() {
  place_window 300 250
  set_text "$T/one-digit.paste"
  click "$GENERATE"
  click "$GENERATE"
  mkdir -p "$work/out/narrow"
  save_as "$work/out/narrow/zero"
  poll eval '[ -n "$(dialogs "^Error\$")" ] || [ -s "$work/out/narrow/zero.BMP" ]' || fail "Save does nothing"
  if [ -n "$(dialogs '^Error$')" ]; then
    echo "   a preview without width: the error report"
    expect_error_report
    [ -z "$(ls -A "$work/out/narrow")" ] || fail "left behind: $(ls -A "$work/out/narrow")"
  fi
  xdotool windowsize "$main" 1 1
  poll eval 'geometry; [ "$WIDTH" -lt "$MIN_WIDTH" ]' || fail "window not resized"
  alive || fail "the program ended at 1 x 1"
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
}
case_wide() {
  place_window 4000 $BIG_H
  set_text "$T/numeric-full.paste"
  generate_expecting "$T/numeric-full.expect"
  mkdir -p "$work/out/wide"
  save_as "$work/out/wide/wide"
  poll test -s "$work/out/wide/wide.BMP" || fail "wide.BMP was not written"
  poll eval '[ -z "$(dialogs)" ]' || fail "the save dialog stays"
  check_saved "$work/out/wide/wide.BMP" "$T/numeric-full.expect"
}
case_resize_storm() {
  local i
  for i in $(seq 10); do
    xdotool windowsize "$main" "$MIN_WIDTH" "$MIN_HEIGHT" windowsize "$main" 4000 $BIG_H
  done
  place_window 900 700
  set_text "$T/emoji.paste"
  generate_expecting "$T/emoji.expect"
}

group_actions() {
  run_case "Generate pressed twenty times quickly, version 40" case_burst_symbol
  run_case "Generate pressed twenty times quickly on a too-long text: one message" case_burst_too_long
  run_case "the minimum size" case_minimum
  run_case "narrower than the minimum, and 1 x 1" case_below_minimum
  run_case "4000 pixels wide: a version 40 symbol shown and saved" case_wide
  run_case "twenty resizes in a row between the minimum and 4000 pixels" case_resize_storm
}

# --- saving --------------------------------------------------------------------

# Every file where a save could land, but the settings and recent files of
# GTK's file chooser.
files_now() {
  find "$work/cwd" "$work/out" "$HOME" -type f ! -path "$HOME/.local/share/*" ! -path "$HOME/.config/gtk-2.0/*" | sort
}

case_cancel() {
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  set_text_string "cancelled"
  generate_expecting "$work/string"
  files_now >"$work/files-before"
  open_save_dialog
  dismiss "$save_dialog" "$1"
  [ -z "$(dialogs)" ] || fail "a dialog after cancelling: $(dialogs | tr '\n' ' ')"
  files_now | cmp -s - "$work/files-before" || fail "cancelling wrote: $(files_now | comm -13 "$work/files-before" -)"
}
# GTK's file chooser checks the folder itself when the name is entered: it
# reports the missing folder in a message of its own and stays open, so the
# program never gets a name to write.
case_missing_folder() {
  local message
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  set_text_string "nowhere"
  generate_expecting "$work/string"
  save_as "$work/missing/sub/x.BMP"
  poll eval 'message=$(dialog_of "$save_dialog")' || fail "no word about the missing folder"
  dismiss "$message"
  visible "$save_dialog" || fail "the save dialog has gone"
  dismiss "$save_dialog" Escape
  [ -z "$(dialogs)" ] || fail "a dialog is left: $(dialogs | tr '\n' ' ')"
  [ ! -e "$work/missing" ] || fail "the missing folder was made"
}
case_read_only_folder() {
  local folder=$work/out/read-only
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  mkdir -p "$folder"
  printf 'the old picture' >"$folder/kept.BMP"
  cp "$folder/kept.BMP" "$work/kept-copy"
  chmod 555 "$folder"
  set_text_string "not saved"
  generate_expecting "$work/string"
  save_as "$folder/new.BMP"
  expect_error_report
  save_as "$folder/kept.BMP"
  expect_error_report
  [ "$(ls -A "$folder")" = kept.BMP ] || fail "left behind: $(ls -A "$folder")"
  cmp -s "$folder/kept.BMP" "$work/kept-copy" || fail "the existing file was changed"
}
# An existing file without write permission is refused as writing it in
# place would be, and stays as it was, though its folder is writable.
case_read_only_file() {
  local folder=$work/out/read-only-file
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  mkdir -p "$folder"
  printf 'the old picture' >"$folder/kept.BMP"
  cp "$folder/kept.BMP" "$work/kept-copy"
  chmod 444 "$folder/kept.BMP"
  set_text_string "not over a read-only file"
  generate_expecting "$work/string"
  save_as "$folder/kept.BMP"
  expect_error_report read
  [ "$dialog_text" = "Unable to create file \"$folder/kept.BMP\": Permission denied" ] ||
    fail "the error report says: $dialog_text"
  [ "$(ls -A "$folder")" = kept.BMP ] || fail "left behind: $(ls -A "$folder")"
  cmp -s "$folder/kept.BMP" "$work/kept-copy" || fail "the read-only file was replaced"
  [ "$(stat -c %a "$folder/kept.BMP")" = 444 ] || fail "the file's mode is now $(stat -c %a "$folder/kept.BMP")"
}
case_over_existing() {
  local folder=$work/out/over
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  mkdir -p "$folder"
  head -c 3000000 /dev/urandom >"$folder/picture.BMP"
  cp "$folder/picture.BMP" "$work/old-picture"
  set_text_string "the new picture"
  generate_expecting "$work/string"
  cp "$work/string" "$work/new-text"
  save_as "$folder/picture.BMP"
  poll eval '! cmp -s "$folder/picture.BMP" "$work/old-picture"' || fail "the file was not replaced"
  poll eval '[ -z "$(dialogs)" ]' || fail "a dialog stays: $(dialogs | tr '\n' ' ')"
  check_saved "$folder/picture.BMP" "$work/new-text"
  [ "$(ls -A "$folder")" = picture.BMP ] || fail "left behind: $(ls -A "$folder")"
}
case_unusual_name() {
  local folder=$work/out/names name='Grüße מיר 😀 a  b'
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  mkdir -p "$folder"
  set_text_string "a name of many scripts"
  generate_expecting "$work/string"
  cp "$work/string" "$work/named-text"
  save_as_pasted "$folder/$name"
  poll test -s "$folder/$name.BMP" || fail "no file named '$name.BMP': $(ls -A "$folder")"
  poll eval '[ -z "$(dialogs)" ]' || fail "a dialog stays: $(dialogs | tr '\n' ' ')"
  check_saved "$folder/$name.BMP" "$work/named-text"
}
# A file size limit makes the write fail half-way, as a full disk would: the
# error report, the old file whole, no temporary file left.
case_cut_short() {
  local folder=$work/out/limit
  place_window "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  mkdir -p "$folder"
  printf 'the old picture' >"$folder/limited.BMP"
  cp "$folder/limited.BMP" "$work/limited-copy"
  set_text_string "too big to write"
  generate_expecting "$work/string"
  save_as "$folder/limited.BMP"
  expect_error_report
  [ "$(ls -A "$folder")" = limited.BMP ] || fail "left behind: $(ls -A "$folder")"
  cmp -s "$folder/limited.BMP" "$work/limited-copy" || fail "the existing file was changed"
}

group_save() {
  local read_only=yes
  # Root writes into any folder; without the capabilities that allow this it
  # meets the permissions as everybody else does.
  if [ "$(id -u)" = 0 ]; then
    wrapper=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
    mkdir -m 555 "$work/probe"
    if ! "${wrapper[@]}" true 2>/dev/null || "${wrapper[@]}" touch "$work/probe/x" 2>/dev/null; then
      echo "SKIP: cannot drop root's permission override; the read-only folder and file are not tried"
      wrapper=()
      read_only=no
    fi
    rmdir "$work/probe" 2>/dev/null || rm -rf "$work/probe"
  fi
  run_case "cancelling the save dialog with Escape" case_cancel Escape
  run_case "cancelling the save dialog with its Cancel button" case_cancel alt+c
  run_case "saving into a missing folder" case_missing_folder
  [ "$read_only" = no ] || run_case "saving into a folder without write permission" case_read_only_folder
  [ "$read_only" = no ] || run_case "saving over a file without write permission" case_read_only_file
  run_case "saving over an existing, larger file" case_over_existing
  run_case "a name with spaces, accents, Hebrew and an emoji" case_unusual_name
  if [ -n "$pid" ] && alive; then
    close_program || failures+=("closing the window before the file size limit")
  fi
  # Ignored, the signal that the limit raises lets the write fail with EFBIG.
  wrapper+=(bash -c 'trap "" XFSZ; ulimit -f 100; exec "$0"')
  run_case "a write cut short by a file size limit" case_cut_short
}

case "$group" in
  texts | pastes | clipboard | comment | actions | save) ;;
  *)
    echo "usage: $0 PATH-TO-KAVREL texts|pastes|clipboard|comment|actions|save" >&2
    exit 2
    ;;
esac
# Wide enough for a window 4000 pixels wide, high enough for a version 40
# symbol at five pixels a module.
start_display 4100x1100x24
"group_$group"
if [ -n "$pid" ] && alive; then
  step "closing the window ends the program"
  close_program || failures+=("closing the window")
fi
if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "PASS ($cases cases)"
