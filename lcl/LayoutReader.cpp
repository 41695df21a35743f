/*
 * Parses the layout in one pass by recursive descent: ReadObject reads a header line, then
 * properties and nested objects until its 'end'. FPosition and FLine are the shared cursor that
 * each reading method moves on. SkipBlanks crosses line breaks and counts them, while SkipSpaces
 * stays on the line, which keeps a property and its value together. The first mismatch throws
 * through Fail, so no partial tree is returned.
 */
#include "lcl/LayoutReader.h"

#include <cctype>
#include <charconv>

namespace lcl {

namespace {

class TLayoutParser {
public:
    explicit TLayoutParser(std::string_view Text) : FText(Text) {}

    TLayoutObject ReadTopLevel() {
        SkipBlanks();
        TLayoutObject Root = ReadObject();
        SkipBlanks();
        if (FPosition < FText.size()) Fail("text after the last 'end'");
        return Root;
    }

private:
    [[noreturn]] void Fail(const std::string& What) const {
        throw ELayoutError("layout line " + std::to_string(FLine) + ": " + What);
    }

    bool AtEnd() const { return FPosition >= FText.size(); }
    // The '\0' at the end matches no name, digit or blank, so the scanning loops stop there
    // without a check of their own.
    char Peek() const { return AtEnd() ? '\0' : FText[FPosition]; }

    void SkipBlanks() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) {
            // The one place that counts lines; the other methods must leave a '\n' unread for it.
            if (Peek() == '\n') ++FLine;
            ++FPosition;
        }
    }
    void SkipSpaces() {
        while (Peek() == ' ' || Peek() == '\t') ++FPosition;
    }

    // The dot makes a dotted property name read as one word, though a name cannot start with a dot
    // or a digit.
    static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

    std::string ReadName() {
        SkipSpaces();
        const size_t Start = FPosition;
        if (!std::isalpha(static_cast<unsigned char>(Peek())) && Peek() != '_') Fail("a name is expected");
        while (IsNameChar(Peek())) ++FPosition;
        return std::string(FText.substr(Start, FPosition - Start));
    }

    void Expect(char c) {
        SkipSpaces();
        if (Peek() != c) Fail(std::string("'") + c + "' is expected");
        ++FPosition;
    }

    void ExpectEndOfLine() {
        SkipSpaces();
        // Accepts CRLF files too. The '\n' stays unread, so that SkipBlanks counts it.
        if (Peek() == '\r') ++FPosition;
        if (!AtEnd() && Peek() != '\n') Fail("end of line is expected");
    }

    TLayoutObject ReadObject() {
        TLayoutObject Object;
        Object.Line = FLine;
        if (ReadName() != "object") Fail("'object' is expected");
        Object.Name = ReadName();
        Expect(':');
        Object.ClassName = ReadName();
        ExpectEndOfLine();
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail("'end' of " + Object.Name + " is missing");
            const size_t Start = FPosition;
            const int Line = FLine;
            const std::string Word = ReadName();
            // 'end' and 'object' are tested before the '=', so neither can be a property name.
            if (Word == "end") {
                ExpectEndOfLine();
                return Object;
            }
            if (Word == "object") {
                // Goes back to the word 'object', which the nested ReadObject expects to read
                // itself. FLine needs no reset, as a name spans no line break.
                FPosition = Start;
                Object.Children.push_back(ReadObject());
                continue;
            }
            Expect('=');
            Object.Properties.push_back({Word, ReadValue(), Line});
            ExpectEndOfLine();
        }
    }

    TLayoutValue ReadValue() {
        SkipSpaces();
        TLayoutValue Value;
        if (Peek() == '\'') {
            Value.Kind = TLayoutValue::lvString;
            Value.Text = ReadString();
        } else if (Peek() == '-' || std::isdigit(static_cast<unsigned char>(Peek()))) {
            Value.Kind = TLayoutValue::lvInteger;
            Value.Integer = ReadInteger();
        } else {
            // Any other unquoted word is kept as text; what it means is left to the code that
            // applies the property.
            Value.Kind = TLayoutValue::lvIdentifier;
            Value.Text = ReadName();
        }
        return Value;
    }

    std::string ReadString() {
        std::string Text;
        ++FPosition;
        for (;;) {
            if (AtEnd() || Peek() == '\n') Fail("unterminated string");
            const char c = FText[FPosition++];
            if (c != '\'') {
                // A quote followed by a second one stands for a quote, otherwise it ends the
                // string: 'it''s' gives it's, and '' alone gives an empty string.
                Text.push_back(c);
            } else if (Peek() == '\'') {
                Text.push_back('\'');
                ++FPosition;
            } else {
                return Text;
            }
        }
    }

    int64_t ReadInteger() {
        const size_t Start = FPosition;
        if (Peek() == '-') ++FPosition;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++FPosition;
        int64_t Result = 0;
        const char* First = FText.data() + Start;
        const char* Last = FText.data() + FPosition;
        const auto [End, Error] = std::from_chars(First, Last, Result);
        // Catches a lone '-' and numbers beyond 64 bits, such as 9223372036854775808. In 12px the
        // digits end at 12, and ExpectEndOfLine then rejects the rest.
        if (Error != std::errc() || End != Last) Fail("bad integer");
        return Result;
    }

    // A view, not a copy: the text must outlive the parser.
    std::string_view FText;
    size_t FPosition = 0;
    int FLine = 1;
};

}  // namespace

TLayoutObject ReadLayout(std::string_view Text) { return TLayoutParser(Text).ReadTopLevel(); }

}  // namespace lcl
