// The display-free rules of the GUI layer: UTF-8 decoding, the layout text,
// alignment, and the save dialog's file names and filters.
#include <gtest/gtest.h>

#include "lcl/LayoutReader.h"
#include "lcl/SavePictureDialog.h"
#include "lcl/Utf8.h"
#include "lcl/WinControl.h"

namespace {

// The expected strings hold UTF-16 code units, so a character above U+FFFF fills two of them. F0
// 9F 98 80 is U+1F600: less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D give D83D and
// whose lower ten bits 0x200 give DE00.
TEST(UTF8Decode, GivesUTF16CodeUnits) {
    struct Case {
        std::string Utf8;
        std::u16string Utf16;
    };
    const Case Cases[] = {
        {"", u""},
        {"Kavrel 1\n2", u"Kavrel 1\n2"},
        {"\xC3\x84\xC3\xA9", u"\u00C4\u00E9"},          // Latin-1 letters, two bytes each
        {"\xE2\x82\xAC\xE4\xB8\xAD", u"\u20AC\u4E2D"},  // three-byte letters
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},          // an emoji above U+FFFF: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},          // U+10FFFF, the last character
    };
    for (const Case& c : Cases) EXPECT_EQ(lcl::UTF8Decode(c.Utf8), c.Utf16) << c.Utf8;
}

// The rule is one U+FFFD for each bad byte, not one for the whole sequence. After a fault the
// decoder has to go on with the next byte and not skip the length that the lead byte announced: in
// E2 82 'A' the letter must survive.
TEST(UTF8Decode, ReplacesEachByteOfAMalformedSequence) {
    struct Case {
        std::string Utf8;
        std::u16string Utf16;
    };
    // Some literals are split in two because a hex escape takes every hex digit after it: "\xFFb"
    // would be read as one escape, while "\xFF" "b" is two characters. C0 AF carries the bits
    // 101111, which is 0x2F, a '/' that belongs in one byte.
    const Case Cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                  // never a lead byte
        {"\xE2\x82", u"\uFFFD\uFFFD"},  // cut short at the end
        {"\xE2\x82"
         "A",
         u"\uFFFD\uFFFD"
         "A"},                                              // cut short by an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong in three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : Cases) EXPECT_EQ(lcl::UTF8Decode(c.Utf8), c.Utf16);
}

TEST(ReadLayout, ReadsNestedObjectsAndTheThreeKindsOfValue) {
    // A doubled quote inside a string stands for one quote, and the two UTF-8 bytes after it must
    // come through unchanged.
    const lcl::TLayoutObject Root = lcl::ReadLayout(
        "object Form1: TForm1\n"
        "  Caption = 'It''s \xC3\x84'\n"
        "  Left = -3\n"
        "  OnCreate = FormCreate\n"
        "  object Panel1: TPanel\n"
        "    object Button1: TButton\n"
        "    end\n"
        "  end\n"
        "  object Dialog1: TSavePictureDialog\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(Root.Name, "Form1");
    EXPECT_EQ(Root.ClassName, "TForm1");
    // ASSERT stops the test here, since the lines below index into the vector and would read past
    // its end if a property were missing.
    ASSERT_EQ(Root.Properties.size(), 3u);
    EXPECT_EQ(Root.Properties[0].Name, "Caption");
    // Whole values are compared, so the members that a kind doesn't use must keep their defaults:
    // 0 beside a string or an identifier, and an empty text beside an integer.
    EXPECT_EQ(Root.Properties[0].Value, (lcl::TLayoutValue{lcl::TLayoutValue::lvString, 0, "It's \xC3\x84"}));
    EXPECT_EQ(Root.Properties[1].Value, (lcl::TLayoutValue{lcl::TLayoutValue::lvInteger, -3, ""}));
    EXPECT_EQ(Root.Properties[2].Value, (lcl::TLayoutValue{lcl::TLayoutValue::lvIdentifier, 0, "FormCreate"}));
    EXPECT_EQ(Root.Properties[2].Line, 4);
    ASSERT_EQ(Root.Children.size(), 2u);
    ASSERT_EQ(Root.Children[0].Children.size(), 1u);
    EXPECT_EQ(Root.Children[0].Children[0].ClassName, "TButton");
    EXPECT_EQ(Root.Children[1].Name, "Dialog1");
    EXPECT_EQ(Root.Children[1].Line, 9);
}

TEST(ReadLayout, NamesTheLineOfTheFirstFault) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case Cases[] = {
        {"object Form1: TForm1\n  Left = 1\n", "layout line 3: 'end' of Form1 is missing"},
        {"object Form1 TForm1\nend\n", "layout line 1: ':' is expected"},
        {"object Form1: TForm1\n  Caption = 'open\nend\n", "layout line 2: unterminated string"},
        {"object Form1: TForm1\n  Left 1\nend\n", "layout line 2: '=' is expected"},
        {"object Form1: TForm1\n  Left = 99999999999999999999\nend\n", "layout line 2: bad integer"},
        {"object Form1: TForm1\n  Left = 1 2\nend\n", "layout line 2: end of line is expected"},
        {"object Form1: TForm1\nend\nend\n", "layout line 3: text after the last 'end'"},
        {"", "layout line 1: a name is expected"},
    };
    for (const Case& c : Cases) {
        try {
            lcl::ReadLayout(c.Text);
            // Reached only if ReadLayout returned without throwing. It records the failure and
            // lets the loop go on to the next case.
            ADD_FAILURE() << "no error for: " << c.Text;
        } catch (const lcl::ELayoutError& Error) {
            // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
            // addresses.
            EXPECT_STREQ(Error.what(), c.Message);
        }
    }
}

TEST(AlignRects, LeftStripKeepsItsWidthAndTheClientTakesTheRest) {
    // The window's two panels at its designed size, widened, and at its smallest.
    const lcl::TAlignItem Panel1{lcl::alLeft, lcl::Rect(0, 0, 344, 251)};
    // The designed rectangle of a client control doesn't limit it. At width 900 this panel runs
    // from 344 to 900, although it was designed to end at 656.
    const lcl::TAlignItem Panel2{lcl::alClient, lcl::Rect(344, 0, 656, 251)};
    struct Case {
        int32_t Width, Height;
        lcl::TRect Left, Client;
    };
    const Case Cases[] = {
        {656, 251, lcl::Rect(0, 0, 344, 251), lcl::Rect(344, 0, 656, 251)},
        {900, 400, lcl::Rect(0, 0, 344, 400), lcl::Rect(344, 0, 900, 400)},
        {560, 250, lcl::Rect(0, 0, 344, 250), lcl::Rect(344, 0, 560, 250)},
    };
    for (const Case& c : Cases) {
        // The result has one rectangle for each item, in the order of the list, so index 0 is
        // Panel1 and index 1 is Panel2.
        const auto Places = lcl::AlignRects(lcl::Rect(0, 0, c.Width, c.Height), {Panel1, Panel2});
        EXPECT_EQ(Places[0], c.Left) << c.Width;
        EXPECT_EQ(Places[1], c.Client) << c.Width;
    }
    // Inside Panel2's one-pixel bevel the preview is 310 × 249, and 214 × 248 at the smallest.
    const lcl::TAlignItem Preview{lcl::alClient, lcl::Rect(1, 1, 311, 250)};
    // The bounds need not start at 0, 0: the rectangle passed in is the area already reduced by
    // the bevel, and the preview must fill it exactly, offset included.
    EXPECT_EQ(lcl::AlignRects(lcl::Rect(1, 1, 311, 250), {Preview})[0], lcl::Rect(1, 1, 311, 250));
    EXPECT_EQ(lcl::AlignRects(lcl::Rect(1, 1, 215, 249), {Preview})[0], lcl::Rect(1, 1, 215, 249));
}

TEST(AlignRects, StripsAreTakenTopAndBottomFirstAndUnalignedControlsStay) {
    // The list is out of claiming order, yet the results keep its order. In 100 × 80 the top strip
    // takes rows 0 to 20 and the bottom one rows 65 to 80, both at full width. Left and right then
    // share rows 20 to 65, taking 30 and 10 columns, and the client gets columns 30 to 90. A strip
    // keeps only its thickness: the top one's designed width of 5 is ignored.
    const auto Places = lcl::AlignRects(lcl::Rect(0, 0, 100, 80), {
                                                                      {lcl::alClient, {}},
                                                                      {lcl::alRight, lcl::Rect(0, 0, 10, 5)},
                                                                      {lcl::alTop, lcl::Rect(0, 0, 5, 20)},
                                                                      {lcl::alNone, lcl::Rect(7, 8, 9, 10)},
                                                                      {lcl::alBottom, lcl::Rect(0, 0, 5, 15)},
                                                                      {lcl::alLeft, lcl::Rect(0, 0, 30, 5)},
                                                                  });
    EXPECT_EQ(Places[0], lcl::Rect(30, 20, 90, 65));
    EXPECT_EQ(Places[1], lcl::Rect(90, 20, 100, 65));
    EXPECT_EQ(Places[2], lcl::Rect(0, 0, 100, 20));
    // An unaligned control uses up no room either: it lies over the top strip, and the other
    // rectangles come out as if it weren't there.
    EXPECT_EQ(Places[3], lcl::Rect(7, 8, 9, 10));
    EXPECT_EQ(Places[4], lcl::Rect(0, 65, 100, 80));
    EXPECT_EQ(Places[5], lcl::Rect(0, 20, 30, 65));
}

TEST(SavePictureDialog, AppendsTheDefaultExtensionOnlyToANameWithoutOne) {
    struct Case {
        const char* Chosen;
        const char* Saved;
    };
    // What counts is a dot anywhere after the last slash. A leading dot, as in ".NAME", and a
    // trailing one, as in "NAME.", both pass for an extension, so nothing is added to them.
    const Case Cases[] = {
        {"/home/u/NAME", "/home/u/NAME.BMP"},
        {"/home/u/NAME.BMP", "/home/u/NAME.BMP"},
        {"/home/u/NAME.png", "/home/u/NAME.png"},  // another extension still gets BMP data
        {"/home/u.v/NAME", "/home/u.v/NAME.BMP"},  // a dot in a folder is no extension
        {"/home/u/.NAME", "/home/u/.NAME"},
        {"/home/u/NAME.", "/home/u/NAME."},
        {"NAME", "NAME.BMP"},
    };
    for (const Case& c : Cases) EXPECT_EQ(lcl::TSavePictureDialog::WithDefaultExt(c.Chosen, ".BMP"), c.Saved);
    // With no default extension the name stays as it is, without even a dot.
    EXPECT_EQ(lcl::TSavePictureDialog::WithDefaultExt("/home/u/NAME", ""), "/home/u/NAME");
}

TEST(SavePictureDialog, StoresTheDefaultExtensionWithItsDot) {
    lcl::TSavePictureDialog Dialog;
    // The dot is added only where it is lacking, so both spellings end up the same and ".BMP"
    // doesn't become "..BMP".
    for (const char* Value : {"BMP", ".BMP"}) {
        Dialog.SetDefaultExt(Value);
        EXPECT_EQ(Dialog.DefaultExt(), ".BMP");
    }
    // The empty value is the exception: it must not turn into a lone dot, which WithDefaultExt
    // would otherwise be given to append.
    Dialog.SetDefaultExt("");
    EXPECT_EQ(Dialog.DefaultExt(), "");
}

TEST(SavePictureDialog, ParsesFiltersAsNamePatternPairs) {
    using Filters = std::vector<lcl::TFileFilter>;
    EXPECT_EQ(lcl::TSavePictureDialog::ParseFilter("BMP|*.BMP"), (Filters{{"BMP", {"*.BMP"}}}));
    // Names and pattern lists alternate between the '|' signs, and ";;" separates the patterns
    // within one list.
    EXPECT_EQ(lcl::TSavePictureDialog::ParseFilter("Pictures|*.bmp;;*.BMP|All|*"),
              (Filters{{"Pictures", {"*.bmp", "*.BMP"}}, {"All", {"*"}}}));
    EXPECT_EQ(lcl::TSavePictureDialog::ParseFilter(""), Filters{});
    // A last name with no pattern after it is dropped, and the complete pairs before it are kept.
    EXPECT_EQ(lcl::TSavePictureDialog::ParseFilter("BMP|*.BMP|Dangling"), (Filters{{"BMP", {"*.BMP"}}}));
    // Each letter becomes a bracket pair with both of its cases, while '*' and '.' stay as they
    // are.
    EXPECT_EQ(lcl::TSavePictureDialog::CaseInsensitivePattern("*.BMP"), "*.[Bb][Mm][Pp]");
    EXPECT_EQ(lcl::TSavePictureDialog::CaseInsensitivePattern("*"), "*");
}

}  // namespace
