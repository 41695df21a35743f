// Forms built from their layouts: components made and bound to fields by
// name, properties set, handlers bound, and every fault named. GTK needs a
// display: ctest runs this under a virtual one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>

#include "lcl/Application.h"
#include "lcl/Button.h"
#include "lcl/Edit.h"
#include "lcl/Form.h"
#include "lcl/Label.h"
#include "lcl/PaintBox.h"
#include "lcl/Panel.h"
#include "lcl/Resources.h"
#include "lcl/SavePictureDialog.h"

namespace {

// Every probe form publishes the same fields and handlers; its layout is
// registered under its class name.
class TProbeForm : public lcl::TForm {
public:
    // The layout refers to fields and handlers by these strings, so they have to be published
    // before ReadLayout looks them up. The class name is a parameter, not the C++ name, which lets
    // one class be tried with many layouts.
    explicit TProbeForm(const std::string& ClassName) : TForm(ClassName) {
        PublishField("Panel1", Panel1);
        PublishField("Button1", Button1);
        PublishField("Label1", Label1);
        PublishField("Dialog1", Dialog1);
        PublishMethod("Button1Click", &TProbeForm::Button1Click);
        PublishMethod("FormClose", &TProbeForm::FormClose);
    }
    // The pointers stay null until ReadLayout binds them, and a layout need not mention them all.
    lcl::TPanel* Panel1 = nullptr;
    lcl::TButton* Button1 = nullptr;
    lcl::TLabel* Label1 = nullptr;
    lcl::TSavePictureDialog* Dialog1 = nullptr;
    int Clicks = 0;

    // The sender must be the component that was pressed, not the form holding the handler.
    void Button1Click(lcl::TObject* Sender) {
        EXPECT_EQ(Sender, Button1);
        ++Clicks;
    }
    // Its second parameter makes it fit OnClose but not OnCreate; one of the faulty layouts below
    // relies on that.
    void FormClose(lcl::TObject*, lcl::TCloseAction&) {}
};

// The static list keeps the registrations alive until the program ends, beyond the test that made
// them. The length leaves out the terminating zero, and the text itself is not copied here, so
// callers pass string literals.
void Register(const char* ClassName, const char* Layout) {
    static std::vector<std::unique_ptr<lcl::TResourceRegistration>> Registrations;
    Registrations.push_back(std::make_unique<lcl::TResourceRegistration>(
        ClassName, reinterpret_cast<const unsigned char*>(Layout), std::strlen(Layout)));
}

// Nesting decides the parent: the button and the label belong to the panel, the panel and the
// dialog to the form. The caption holds a two-byte UTF-8 character to show that such bytes pass
// through unchanged.
constexpr const char* ProbeLayout =
    "object Probe: TProbe\n"
    "  Caption = 'Probe \xC3\x84'\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  OnClose = FormClose\n"
    "  object Panel1: TPanel\n"
    "    Width = 120\n"
    "    Align = alLeft\n"
    "    object Button1: TButton\n"
    "      Left = 10\n"
    "      Top = 20\n"
    "      Width = 75\n"
    "      Height = 25\n"
    "      Caption = 'Go'\n"
    "      OnClick = Button1Click\n"
    "    end\n"
    "    object Label1: TLabel\n"
    "      Caption = 'Name'\n"
    "    end\n"
    "  end\n"
    "  object Dialog1: TSavePictureDialog\n"
    "    DefaultExt = 'BMP'\n"
    "  end\n"
    "end\n";
// Registers during static initialisation, before main runs; ProbeLayout is a constant expression
// and therefore ready by then.
const lcl::TResourceRegistration ProbeRegistration("TProbe", reinterpret_cast<const unsigned char*>(ProbeLayout),
                                                   std::strlen(ProbeLayout));

TEST(FormLayout, BuildsTheComponentsBindsThemAndTheirHandlers) {
    TProbeForm Form("TProbe");
    // The first argument scales the geometry, the second says whether a missing layout is an
    // error.
    Form.ReadLayout(1.0, true);
    EXPECT_EQ(Form.Name(), "Probe");
    EXPECT_EQ(Form.Caption(), "Probe \xC3\x84");
    ASSERT_NE(Form.Panel1, nullptr);
    ASSERT_NE(Form.Button1, nullptr);
    ASSERT_NE(Form.Label1, nullptr);
    ASSERT_NE(Form.Dialog1, nullptr);
    EXPECT_EQ(Form.Panel1->Parent(), &Form);
    EXPECT_EQ(Form.Button1->Parent(), Form.Panel1);
    EXPECT_EQ(Form.Panel1->Align(), lcl::alLeft);
    // The layout gives a position and a size, the rectangle its edges: 10 + 75 = 85 and 20 + 25 =
    // 45.
    EXPECT_EQ(Form.Button1->DesignedBounds(), lcl::Rect(10, 20, 85, 45));
    EXPECT_EQ(Form.Button1->Caption(), "Go");
    EXPECT_EQ(Form.Label1->Caption(), "Name");
    // The layout says BMP without a dot; the property adds it.
    EXPECT_EQ(Form.Dialog1->DefaultExt(), ".BMP");
    gtk_button_clicked(GTK_BUTTON(Form.Button1->Widget()));  // as a press does
    EXPECT_EQ(Form.Clicks, 1);
}

TEST(FormLayout, ScalesGeometryForTheScreensDensity) {
    TProbeForm Form("TProbe");
    Form.ReadLayout(1.5, true);
    // 300 * 1.5 = 450 and 200 * 1.5 = 300.
    EXPECT_EQ(Form.DesignedBounds(), lcl::Rect(0, 0, 450, 300));
    EXPECT_EQ(Form.Button1->DesignedBounds(), lcl::Rect(15, 30, 15 + 113, 30 + 38));  // 112.5 and 37.5 round up
    // Lengths the program sets itself, such as the smallest size, scale alike.
    EXPECT_EQ(Form.Scale96ToForm(250), 375);
    // 75 * 1.5 = 112.5 rounds up just as the button's width does, so lengths set in code match
    // those from the layout.
    EXPECT_EQ(Form.Scale96ToForm(75), 113);
}

TEST(FormLayout, AMissingLayoutIsAnErrorThatNamesTheClassWhenRequired) {
    TProbeForm Required("TFormWithoutLayout");
    try {
        Required.ReadLayout(1.0, true);
        FAIL() << "no error";
    } catch (const lcl::EResNotFound& Error) {
        EXPECT_NE(std::string(Error.what()).find("TFormWithoutLayout"), std::string::npos) << Error.what();
    }
    TProbeForm Optional("TFormWithoutLayout");
    // The same missing layout is accepted when it is not required, and the form simply has no
    // components.
    Optional.ReadLayout(1.0, false);
    EXPECT_TRUE(Optional.Components().empty());
}

// A form that cannot be built leaves its reference empty and the reason
// with the application, so that start-up can end with it instead of
// running without a window.
class TFormWithoutLayout : public TProbeForm {
public:
    // CreateForm receives just a pointer variable, so the class needs a constructor without
    // arguments that supplies its own layout name.
    TFormWithoutLayout() : TProbeForm("TFormWithoutLayout") {}
};

TEST(FormLayout, AFormThatCannotBeCreatedStaysNullAndItsReasonIsKept) {
    int ArgC = 0;
    char** ArgV = nullptr;
    lcl::TApplication Application(ArgC, ArgV);
    // Makes a missing layout an error; no layout is registered under this name.
    Application.SetRequireDerivedFormResource(true);
    TFormWithoutLayout* Form = nullptr;
    // The failure does not leave CreateForm as an exception: it shows in the null pointer and the
    // stored message, which the checks below read.
    Application.CreateForm(Form);
    EXPECT_EQ(Form, nullptr);
    EXPECT_EQ(Application.MainForm(), nullptr);
    EXPECT_EQ(Application.LastErrorMessage(), "The window class TFormWithoutLayout has no designed layout");
}

TEST(FormLayout, NamesWhatDoesNotFit) {
    struct Case {
        const char* ClassName;
        const char* Layout;
        const char* Message;
    };
    const Case Cases[] = {
        {"TProbeA", "object F: TProbeB\nend\n", "the layout of TProbeA describes TProbeB"},
        {"TProbeC", "object F: TProbeC\n  Colour = 3\nend\n", "layout of TProbeC, line 2: F has no property Colour"},
        {"TProbeD", "object F: TProbeD\n  OnCreate = Missing\nend\n",
         "layout of TProbeD, line 2: TProbeD has no handler Missing"},
        {"TProbeE", "object F: TProbeE\n  OnCreate = FormClose\nend\n",
         "layout of TProbeE, line 2: OnCreate takes a handler of (Sender)"},
        {"TProbeF", "object F: TProbeF\n  object Panel1: TGrid\n  end\nend\n", "unknown class TGrid"},
        {"TProbeG", "object F: TProbeG\n  object Panel1: TButton\n  end\nend\n", "TProbeG.Panel1 is of another class"},
        {"TProbeH", "object F: TProbeH\n  object Panel9: TPanel\n  end\nend\n", "TProbeH has no field Panel9"},
        {"TProbeI", "object F: TProbeI\n  object Panel1: TPanel\n    Width = 'wide'\n  end\nend\n",
         "layout of TProbeI, line 3: Width takes an integer"},
        {"TProbeJ", "object F: TProbeJ\n  object Panel1: TPanel\n    Align = alMiddle\n  end\nend\n",
         "layout of TProbeJ, line 3: Panel1: unknown alignment alMiddle"},
        {"TProbeK", "object F: TProbeK\n  object Label1: TLabel\n    AutoSize = Maybe\n  end\nend\n",
         "layout of TProbeK, line 3: AutoSize takes True or False"},
    };
    for (const Case& c : Cases) {
        Register(c.ClassName, c.Layout);
        // A new form per case, so that nothing bound by an earlier layout remains.
        TProbeForm Form(c.ClassName);
        try {
            Form.ReadLayout(1.0, true);
            // Unlike FAIL, this lets the remaining cases run.
            ADD_FAILURE() << "no error for " << c.ClassName;
        } catch (const lcl::ELayoutError& Error) {
            // The complete text is compared, so rewording a message means changing its case too.
            EXPECT_STREQ(Error.what(), c.Message);
        }
    }
}

// A label names the box it stands for, to screen readers both ways; one
// that does not size itself keeps its designed place.
TEST(Label, NamesItsFocusControlAndKeepsItsPlaceWithoutAutoSize) {
    lcl::TLabel Caption;
    lcl::TEdit Box;
    Caption.SetCaption("Comment");
    Caption.SetFocusControl(&Box);
    EXPECT_EQ(Box.AccessibleName(), "Comment");
    // The mnemonic goes to the widget that takes the keyboard focus, which is asked for separately
    // from the control.
    EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(Caption.Widget())), Box.FocusWidget());
    AtkObject* Label = gtk_widget_get_accessible(Caption.Widget());
    AtkObject* Edit = gtk_widget_get_accessible(Box.FocusWidget());
    // The call hands over a new reference to the relation set; the smart pointer gives it back at
    // the end of the test.
    const lcl::TGObjectPtr<AtkRelationSet> FromLabel(atk_object_ref_relation_set(Label));
    const lcl::TGObjectPtr<AtkRelationSet> FromEdit(atk_object_ref_relation_set(Edit));
    // The relation is stored once on either side, so both directions are checked: from the label
    // to the box and from the box to the label.
    EXPECT_TRUE(atk_relation_set_contains_target(FromLabel.get(), ATK_RELATION_LABEL_FOR, Edit));
    EXPECT_TRUE(atk_relation_set_contains_target(FromEdit.get(), ATK_RELATION_LABELLED_BY, Label));

    const lcl::TRect Offered = lcl::Rect(6, 225, 338, 250);
    // Sizing itself is on from the start, so the label departs from the 332 by 25 it is offered
    // until it is switched off below.
    EXPECT_NE(Caption.AutoSizedBounds(Offered), Offered);
    Caption.SetAutoSize(false);
    EXPECT_EQ(Caption.AutoSizedBounds(Offered), Offered);
}

}  // namespace

int main(int ArgC, char** ArgV) {
    ::testing::InitGoogleTest(&ArgC, ArgV);
    // GTK has to be initialised before a test makes its first widget, which is why this program
    // has its own main. The checking variant returns false without a display, where gtk_init would
    // end the process. GoogleTest has already taken its own options out of the arguments by now.
    if (!gtk_init_check(&ArgC, &ArgV)) {
        std::fprintf(stderr, "lcl_form_tests: no X display; ctest starts one of its own\n");
        // A missing display makes the run fail, so that it cannot be mistaken for one whose tests
        // passed.
        return 1;
    }
    return RUN_ALL_TESTS();
}
