/*
 * Builds a window from the layout stored under its class name and runs its life from showing to
 * closing. ReadLayout parses the resource, sets the form's own properties, then creates the
 * children recursively, binding each to a field and its events to handlers. FFields and FMethods
 * must therefore be filled before ReadLayout runs. Layout errors leave as ELayoutError; those from
 * a property also name the class and the layout line.
 */
#include "lcl/Form.h"

#include <cmath>
#include <set>

#include "lcl/Application.h"
#include "lcl/Button.h"
#include "lcl/Edit.h"
#include "lcl/Guarded.h"
#include "lcl/Label.h"
#include "lcl/LayoutBox.h"
#include "lcl/Memo.h"
#include "lcl/PaintBox.h"
#include "lcl/Panel.h"
#include "lcl/Resources.h"
#include "lcl/SavePictureDialog.h"

namespace lcl {

namespace {

GtkWidget* NewWindowWithBox() {
    GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(Window), LayoutBoxNew());
    return Window;
}

// Gives every class a factory of the same function type, so that one table can hold them all.
template <class T>
std::unique_ptr<TComponent> Make() {
    return std::make_unique<T>();
}

// A class can appear in a layout only if it is listed here; any other name throws.
std::unique_ptr<TComponent> CreateComponent(const std::string& ClassName) {
    using TFactory = std::unique_ptr<TComponent> (*)();
    static const std::map<std::string, TFactory> Classes = {
        {"TButton", &Make<TButton>},
        {"TEdit", &Make<TEdit>},
        {"TLabel", &Make<TLabel>},
        {"TMemo", &Make<TMemo>},
        {"TPaintBox", &Make<TPaintBox>},
        {"TPanel", &Make<TPanel>},
        {"TSavePictureDialog", &Make<TSavePictureDialog>},
    };
    const auto Found = Classes.find(ClassName);
    if (Found == Classes.end()) throw ELayoutError("unknown class " + ClassName);
    return Found->second();
}

// Names whose integers are pixel sizes and grow with the layout scale. Other integers, such as
// TabOrder, must stay as written.
bool IsGeometry(const std::string& Name) {
    static const std::set<std::string> Names = {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"};
    return Names.count(Name) > 0;
}

}  // namespace

// FConstraints calls back into this form through the captured pointer, so a change of a limit can
// reach the window.
TForm::TForm(std::string ClassName)
    : TWinControl(NewWindowWithBox()), FClassName(std::move(ClassName)), FConstraints([this] { ApplyConstraints(); }) {
    Connect(Widget(), "delete-event", G_CALLBACK(&TForm::DeleteEvent));
}

TForm::~TForm() {
    // The shortcuts' closures point at actions that go with this form.
    if (FShortCuts) gtk_window_remove_accel_group(GTK_WINDOW(Widget()), FShortCuts.get());
    // Components first: their widgets live inside the window, which
    // TControl destroys last.
    DestroyComponents();
}

void TForm::AddShortCut(const std::string& Accelerator, TNotifyEvent Action) {
    guint Key = 0;
    GdkModifierType Modifiers = GdkModifierType(0);
    gtk_accelerator_parse(Accelerator.c_str(), &Key, &Modifiers);
    // GTK reports text it cannot parse as key 0. Throwing here leaves the form unchanged.
    if (Key == 0) throw std::invalid_argument("no such key: " + Accelerator);
    if (!FShortCuts) {
        FShortCuts.reset(gtk_accel_group_new());
        gtk_window_add_accel_group(GTK_WINDOW(Widget()), FShortCuts.get());
    }
    // The closure below keeps a bare pointer to the action. Each action has its own allocation, so
    // the pointer stays good when the vector grows; the closure frees nothing, as the form owns
    // the action.
    FShortCutActions.push_back(std::make_unique<TShortCutAction>(TShortCutAction{this, std::move(Action)}));
    gtk_accel_group_connect(
        FShortCuts.get(), Key, Modifiers, GtkAccelFlags(0),
        g_cclosure_new(G_CALLBACK(&TForm::ShortCutPressed), FShortCutActions.back().get(), nullptr));
}

gboolean TForm::ShortCutPressed(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer Data) {
    Guarded([Data] {
        const auto* ShortCut = static_cast<const TShortCutAction*>(Data);
        ShortCut->Action(ShortCut->Form);
    });
    // TRUE tells GTK that the key has been dealt with, so it looks no further.
    return TRUE;
}

std::string TForm::Caption() const {
    const gchar* Title = gtk_window_get_title(GTK_WINDOW(Widget()));
    return Title ? Title : "";
}

void TForm::SetCaption(const std::string& Value) { gtk_window_set_title(GTK_WINDOW(Widget()), Value.c_str()); }

// Rounds to the nearest pixel, halves away from zero: 10 at a scale of 1.25 is 12.5 and becomes
// 13.
int32_t TForm::Scale96ToForm(int32_t Size) const { return int32_t(std::llround(double(Size) * FLayoutScale)); }

void TForm::ReadLayout(double Scale, bool Required) {
    // Stored before the lookup, so Scale96ToForm uses this scale even for a form without a layout.
    FLayoutScale = Scale;
    const auto Resource = FindResource(FClassName);
    if (!Resource) {
        if (Required) throw EResNotFound("The window class " + FClassName + " has no designed layout");
        return;
    }
    const TLayoutObject Root = lcl::ReadLayout(*Resource);
    if (Root.ClassName != FClassName)
        throw ELayoutError("the layout of " + FClassName + " describes " + Root.ClassName);
    SetName(Root.Name);
    ReadProperties(*this, Root, Scale);
    ReadChildren(this, Root, Scale);
    // The form owns the components of every depth, not just its direct children, so this one loop
    // reaches them all. The form's own Loaded comes last, when its components are ready.
    for (const auto& Component : Components()) Component->Loaded();
    Loaded();
}

// Parent is where controls go on screen; ownership stays with the form. It is null below a
// component that cannot hold controls, where only components without a widget may be nested. Each
// child is inserted before anything can throw, so the form frees it even if reading stops halfway.
void TForm::ReadChildren(TWinControl* Parent, const TLayoutObject& Object, double Scale) {
    for (const TLayoutObject& Child : Object.Children) {
        TComponent& Component = InsertComponent(CreateComponent(Child.ClassName));
        Component.SetName(Child.Name);
        auto* Control = dynamic_cast<TControl*>(&Component);
        if (Control) {
            if (!Parent) throw ELayoutError(Child.Name + " is a control inside " + Object.Name);
            Control->SetParent(Parent);
        }
        const auto Field = FFields.find(Child.Name);
        if (Field == FFields.end()) throw ELayoutError(FClassName + " has no field " + Child.Name);
        // The field is bound before the properties are read and before the child's own children
        // are created.
        Field->second(Component);
        ReadProperties(Component, Child, Scale);
        ReadChildren(dynamic_cast<TWinControl*>(&Component), Child, Scale);
    }
}

// Names starting with "On" are events, whose value must be the name of a handler in FMethods.
// Everything else goes to SetProperty, with geometry scaled first.
void TForm::ReadProperties(TComponent& Component, const TLayoutObject& Object, double Scale) {
    for (const TLayoutProperty& Property : Object.Properties) {
        try {
            if (Property.Name.starts_with("On")) {
                const auto Method = FMethods.find(Property.Value.Text);
                if (Property.Value.Kind != TLayoutValue::lvIdentifier || Method == FMethods.end())
                    throw ELayoutError(FClassName + " has no handler " + Property.Value.Text);
                Component.SetEvent(Property.Name, Method->second);
            } else if (IsGeometry(Property.Name) && Property.Value.Kind == TLayoutValue::lvInteger) {
                TLayoutValue Scaled = Property.Value;
                // Each value is rounded by itself: at 1.5, a Left of 5 and a Width of 5 both
                // become 8, which puts the right edge at 16 although 10 scaled alone gives 15. The
                // copy leaves the parsed layout in its designed units.
                Scaled.Integer = std::llround(double(Property.Value.Integer) * Scale);
                Component.SetProperty(Property.Name, Scaled);
            } else {
                Component.SetProperty(Property.Name, Property.Value);
            }
        } catch (const ELayoutError& Error) {
            // Adds the place to the message, which the setters cannot know.
            throw ELayoutError("layout of " + FClassName + ", line " + std::to_string(Property.Line) + ": " +
                               Error.what());
        }
    }
}

void TForm::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    const TRect& B = DesignedBounds();
    if (Name == "Caption") {
        SetCaption(StringValue(Name, Value));
    } else if (Name == "ClientWidth") {
        // The client size is kept in the designed bounds, from which Show takes the window's
        // default size.
        SetBounds(B.Left, B.Top, int32_t(IntegerValue(Name, Value)), B.Height());
    } else if (Name == "ClientHeight") {
        SetBounds(B.Left, B.Top, B.Width(), int32_t(IntegerValue(Name, Value)));
    } else if (Name == "Position") {
        const std::string& Position = IdentifierValue(Name, Value);
        if (Position == "poDesktopCenter")
            SetPosition(poDesktopCenter);
        else if (Position == "poDesigned")
            SetPosition(poDesigned);
        else
            throw ELayoutError("unknown position " + Position);
    } else {
        TWinControl::SetProperty(Name, Value);
    }
}

void TForm::SetEvent(const std::string& Name, const TMethod& Handler) {
    if (Name == "OnCreate") {
        SetOnCreate(NotifyHandler(Name, Handler));
    } else if (Name == "OnClose") {
        // OnClose has a signature of its own, with the close action, so NotifyHandler cannot check
        // it.
        if (!std::holds_alternative<TCloseEvent>(Handler))
            throw ELayoutError("OnClose takes a handler of (Sender, CloseAction)");
        SetOnClose(std::get<TCloseEvent>(Handler));
    } else {
        TWinControl::SetEvent(Name, Handler);
    }
}

void TForm::DoCreate() {
    if (FOnCreate) FOnCreate(this);
}

void TForm::ApplyConstraints() {
    GdkGeometry Geometry = {};
    Geometry.min_width = FConstraints.MinWidth();
    Geometry.min_height = FConstraints.MinHeight();
    // Only the minimum size is flagged as valid, so GTK ignores the zeros in the other fields.
    gtk_window_set_geometry_hints(GTK_WINDOW(Widget()), nullptr, &Geometry, GDK_HINT_MIN_SIZE);
}

void TForm::Show() {
    GtkWindow* Window = GTK_WINDOW(Widget());
    const TRect& B = DesignedBounds();
    // GTK uses the default size only the first time the window is shown; after that the window
    // keeps the size it had.
    gtk_window_set_default_size(Window, B.Width(), B.Height());
    if (FPosition == poDesktopCenter)
        gtk_window_set_position(Window, GTK_WIN_POS_CENTER);
    else
        gtk_window_move(Window, B.Left, B.Top);
    gtk_widget_show_all(Widget());
}

// Starts from caHide, so a form without a handler simply hides. The handler can answer caNone to
// keep the window open; any other action hides it, and if this is the main form, ends the
// application. The form object itself is not freed here.
void TForm::Close() {
    TCloseAction CloseAction = caHide;
    if (FOnClose) FOnClose(this, CloseAction);
    if (CloseAction == caNone) return;
    gtk_widget_hide(Widget());
    TApplication* Application = TApplication::Instance();
    if (Application && Application->MainForm() == this) Application->Terminate();
}

// Takes over the size GTK gave the box and keeps the position: with Left 100, an allocation 640
// wide puts the right edge at 740.
void TForm::BoxAllocated(const GtkAllocation& Allocation) {
    SetActualBounds(Rect(Left(), Top(), Left() + Allocation.width, Top() + Allocation.height));
}

// Closing from the window's frame takes the same path as a call of Close, so OnClose can refuse it
// too.
gboolean TForm::DeleteEvent(GtkWidget*, GdkEvent*, gpointer Self) {
    Guarded([Self] { static_cast<TForm*>(Self)->Close(); });
    // The window stays until the form is freed.
    return TRUE;
}

}  // namespace lcl
