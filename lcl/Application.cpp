#include "lcl/Application.h"

#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pango.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "lcl/Dialogs.h"
#include "lcl/Guarded.h"
#include "lcl/Resources.h"

// Pango, since 1.44, shows a hyphen where it breaks a line inside a word,
// unless the text carries an attribute that GTK 2 knows nothing of: the memo,
// which wraps at any character so that long pasted lines stay fast, would
// show "vie-" / "w?id=" for "view?id=", and a message breaking a long file
// name would show hyphens that the name does not hold. Every layout that GTK
// makes gets its attributes through this function; this definition in the
// program comes before Pango's and hands Pango the caller's attributes with
// hyphens switched off, leaving the caller's list as it was.
extern "C" void pango_layout_set_attributes(PangoLayout* Layout, PangoAttrList* Attributes) {
    using TSetAttributes = void (*)(PangoLayout*, PangoAttrList*);
    static const auto PangoSetAttributes =
        reinterpret_cast<TSetAttributes>(dlsym(RTLD_NEXT, "pango_layout_set_attributes"));
    PangoAttrList* const WithoutHyphens = Attributes ? pango_attr_list_copy(Attributes) : pango_attr_list_new();
    pango_attr_list_insert(WithoutHyphens, pango_attr_insert_hyphens_new(FALSE));
    PangoSetAttributes(Layout, WithoutHyphens);
    pango_attr_list_unref(WithoutHyphens);
}

namespace lcl {

namespace {

TApplication* Current = nullptr;

constexpr double DesignPixelsPerInch = 96;

TGObjectPtr<GdkPixbuf> LoadPicture(std::string_view Bytes) {
    const TGObjectPtr<GdkPixbufLoader> Loader(gdk_pixbuf_loader_new());
    const bool Complete =
        gdk_pixbuf_loader_write(Loader.get(), reinterpret_cast<const guchar*>(Bytes.data()), Bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(Loader.get(), nullptr);
    GdkPixbuf* Picture = Complete ? gdk_pixbuf_loader_get_pixbuf(Loader.get()) : nullptr;
    if (!Picture) return nullptr;
    return TGObjectPtr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(Picture)));
}

}  // namespace

void ReportCurrentException() {
    std::string Message;
    try {
        throw;
    } catch (const std::exception& Error) {
        Message = Error.what();
    } catch (...) {
        Message = "An unknown error occurred.";
    }
    if (Current)
        Current->ShowException(Message);
    else
        std::cerr << Message << '\n';
}

TApplication::TApplication(int& ArgC, char**& ArgV) : FArgC(ArgC), FArgV(ArgV) {
    if (Current) throw std::logic_error("a second application");
    Current = this;
}

TApplication::~TApplication() {
    FForms.clear();
    Current = nullptr;
}

TApplication* TApplication::Instance() { return Current; }

GtkWindow* MainFormWindow() {
    const TForm* Form = Current ? Current->MainForm() : nullptr;
    return Form ? GTK_WINDOW(Form->Widget()) : nullptr;
}

std::string TApplication::Title() const {
    if (!FTitle.empty() || !FMainForm) return FTitle;
    return FMainForm->Caption();
}

void TApplication::Initialize() {
    if (!gtk_init_check(&FArgC, &FArgV)) {
        const char* Display = std::getenv("DISPLAY");
        throw std::runtime_error(std::string("cannot open the X display ") +
                                 (Display ? Display : "(DISPLAY is not set)"));
    }
    FInitialized = true;
    if (const auto Icon = FindResource("MAINICON"))
        if (const auto Picture = LoadPicture(*Icon)) gtk_window_set_default_icon(Picture.get());
}

double TApplication::PixelsPerInch() const {
    if (!FInitialized) return DesignPixelsPerInch;
    const double Resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    // Whole pixels per inch, as screens report them: 95.97 from rounded
    // millimetres would scale the designed sizes by a pixel.
    return Resolution > 0 ? std::round(Resolution) : DesignPixelsPerInch;
}

double TApplication::LayoutScale() const { return FScaled ? PixelsPerInch() / DesignPixelsPerInch : 1.0; }

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
    if (!FMainForm) FMainForm = Form.get();
    FForms.push_back(std::move(Form));
}

void TApplication::Run() {
    if (!FMainForm || FTerminated) return;
    FMainForm->Show();
    gtk_main();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (gtk_main_level() > 0) gtk_main_quit();
}

void TApplication::ShowException(const std::string& Message) {
    FLastErrorMessage = Message;
    if (!FInitialized) {
        std::cerr << Message << '\n';
        Terminate();
        return;
    }
    if (!AskToContinueAfterError(Message)) Terminate();
}

}  // namespace lcl
