// A top-level window built from its designed layout. A derived form class
// names itself, publishes the fields and handlers its layout refers to, and
// is created by TApplication::CreateForm, which reads the layout that is
// linked in under the class name, binds components to fields and events to
// handlers by name, and then runs OnCreate.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lcl/LayoutReader.h"
#include "lcl/SizeConstraints.h"
#include "lcl/WinControl.h"

namespace lcl {

// A form class whose layout is required but not linked in.
class EResNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TForm : public TWinControl {
public:
    ~TForm() override;

    const std::string& ClassName() const { return FClassName; }

    std::string Caption() const;
    void SetCaption(const std::string& Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TSizeConstraints& Constraints() { return FConstraints; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
    void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }

    // A length designed at 96 pixels per inch in this form's pixels: multiplied
    // by the scale its layout was read with, as the layout's own geometry is.
    int32_t Scale96ToForm(int32_t Size) const;

    // Builds the components from the layout, geometry multiplied by Scale.
    // Without a layout: EResNotFound naming the class when Required, else an
    // empty window. A layout that does not fit the form: ELayoutError.
    void ReadLayout(double Scale, bool Required);
    // Runs Action when the key Accelerator (GTK's notation: "<Control>s")
    // is pressed anywhere in the window, before the focused control sees it.
    // An accelerator that GTK cannot read: std::invalid_argument.
    void AddShortCut(const std::string& Accelerator, TNotifyEvent Action);

    // Runs OnCreate.
    void DoCreate();
    void Show();
    // Asks OnClose, then hides the window; closing the main form ends the
    // application's event loop.
    void Close();

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;
    void SetEvent(const std::string& Name, const TMethod& Handler) override;

protected:
    explicit TForm(std::string ClassName);

    template <class TComponentClass>
    void PublishField(const std::string& Name, TComponentClass*& Field) {
        FFields[Name] = [this, &Field, Name](TComponent& Component) {
            Field = dynamic_cast<TComponentClass*>(&Component);
            if (!Field) throw ELayoutError(FClassName + "." + Name + " is of another class");
        };
    }
    template <class TFormClass>
    void PublishMethod(const std::string& Name, void (TFormClass::*Method)(TObject*)) {
        auto* Self = static_cast<TFormClass*>(this);
        FMethods[Name] = TNotifyEvent([Self, Method](TObject* Sender) { (Self->*Method)(Sender); });
    }
    template <class TFormClass>
    void PublishMethod(const std::string& Name, void (TFormClass::*Method)(TObject*, TCloseAction&)) {
        auto* Self = static_cast<TFormClass*>(this);
        FMethods[Name] = TCloseEvent(
            [Self, Method](TObject* Sender, TCloseAction& CloseAction) { (Self->*Method)(Sender, CloseAction); });
    }

    void BoxAllocated(const GtkAllocation& Allocation) override;

private:
    void ReadProperties(TComponent& Component, const TLayoutObject& Object, double Scale);
    void ReadChildren(TWinControl* Parent, const TLayoutObject& Object, double Scale);
    void ApplyConstraints();
    static gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer Self);
    static gboolean ShortCutPressed(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer Action);

    std::string FClassName;
    double FLayoutScale = 1.0;
    TPosition FPosition = poDesigned;
    TSizeConstraints FConstraints;
    TNotifyEvent FOnCreate;
    TCloseEvent FOnClose;
    std::map<std::string, std::function<void(TComponent&)>> FFields;
    std::map<std::string, TMethod> FMethods;
    // The shortcuts' actions, at fixed addresses for GTK's closures; the form
    // is their Sender.
    struct TShortCutAction {
        TForm* Form;
        TNotifyEvent Action;
    };
    std::vector<std::unique_ptr<TShortCutAction>> FShortCutActions;
    TGObjectPtr<GtkAccelGroup> FShortCuts;
};

}  // namespace lcl
