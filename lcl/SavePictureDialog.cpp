/*
 * Runs GTK's save chooser and keeps the chosen name. The properties, set directly or by name
 * through SetProperty, are only stored; Execute reads them when it builds a fresh dialog for each
 * run. The filter string is parsed into name and pattern lists, and the default extension is added
 * once the user has accepted.
 */
#include "lcl/SavePictureDialog.h"

#include <gtk/gtk.h>

#include <cctype>

#include "lcl/Application.h"
#include "lcl/GtkPtr.h"

namespace lcl {

namespace {

// Keeps empty parts: "a||b" gives "a", "" and "b", and an empty Text gives one empty part.
std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    size_t Start = 0;
    for (;;) {
        const size_t End = Text.find(Separator, Start);
        // Without a further separator End is npos, and substr cuts the oversized count down to the
        // rest of Text.
        Parts.push_back(Text.substr(Start, End - Start));
        if (End == std::string::npos) return Parts;
        Start = End + 1;
    }
}

}  // namespace

std::vector<TFileFilter> TSavePictureDialog::ParseFilter(const std::string& Filter) {
    std::vector<TFileFilter> Filters;
    if (Filter.empty()) return Filters;
    const std::vector<std::string> Parts = Split(Filter, '|');
    // Takes parts in pairs. "BMP|*.bmp|All" has three parts, so i = 0 makes an entry and i = 2
    // fails the test 3 < 3.
    for (size_t i = 0; i + 1 < Parts.size(); i += 2) {
        TFileFilter Entry{Parts[i], {}};
        for (const std::string& Pattern : Split(Parts[i + 1], ';'))
            if (!Pattern.empty()) Entry.Patterns.push_back(Pattern);
        Filters.push_back(std::move(Entry));
    }
    return Filters;
}

std::string TSavePictureDialog::CaseInsensitivePattern(const std::string& Pattern) {
    std::string Result;
    for (const char C : Pattern) {
        // std::isalpha is undefined for negative values, which a plain char can hold.
        const auto Byte = static_cast<unsigned char>(C);
        // The limit keeps the bytes of multi-byte UTF-8 characters unchanged, even where the
        // locale counts them as letters.
        if (std::isalpha(Byte) && Byte < 0x80) {
            Result += '[';
            Result += static_cast<char>(std::toupper(Byte));
            Result += static_cast<char>(std::tolower(Byte));
            Result += ']';
        } else {
            Result += C;
        }
    }
    return Result;
}

std::string TSavePictureDialog::WithDefaultExt(const std::string& FileName, const std::string& DefaultExt) {
    const size_t Slash = FileName.rfind('/');
    // Searching from here ignores dots in folder names: "/a.b/pic" has its last slash at 4, so the
    // search starts at 5 and ".BMP" is appended. A leading dot in the name itself counts, so
    // ".pic" stays as it is.
    const size_t NameStart = Slash == std::string::npos ? 0 : Slash + 1;
    if (FileName.find('.', NameStart) != std::string::npos) return FileName;
    return FileName + DefaultExt;
}

void TSavePictureDialog::SetDefaultExt(const std::string& Value) {
    FDefaultExt = Value.empty() || Value.front() == '.' ? Value : "." + Value;
}

bool TSavePictureDialog::Execute() {
    const TDialogPtr Dialog(gtk_file_chooser_dialog_new(FTitle.c_str(), MainFormWindow(), GTK_FILE_CHOOSER_ACTION_SAVE,
                                                        GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE,
                                                        GTK_RESPONSE_ACCEPT, nullptr));
    GtkFileChooser* Chooser = GTK_FILE_CHOOSER(Dialog.get());
    gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(Chooser, FALSE);
    // GTK's chooser would open on its recently used files, where a typed name
    // has no folder to go to and nothing is saved.
    gtk_file_chooser_set_current_folder(Chooser, StartFolder().c_str());
    for (const TFileFilter& Entry : ParseFilter(FFilter)) {
        GtkFileFilter* Filter = gtk_file_filter_new();
        gtk_file_filter_set_name(Filter, Entry.Name.c_str());
        for (const std::string& Pattern : Entry.Patterns)
            gtk_file_filter_add_pattern(Filter, CaseInsensitivePattern(Pattern).c_str());
        // The chooser takes over the filter's floating reference, so nothing is released here.
        gtk_file_chooser_add_filter(Chooser, Filter);
    }
    // Closing the window also ends the run with another response; FFileName then keeps its earlier
    // value.
    if (gtk_dialog_run(GTK_DIALOG(Dialog.get())) != GTK_RESPONSE_ACCEPT) return false;
    const TGMemoryPtr<gchar> Chosen(gtk_file_chooser_get_filename(Chooser));
    // GTK returns null when the selection has no local file name.
    if (!Chosen) return false;
    FFileName = WithDefaultExt(Chosen.get(), FDefaultExt);
    return true;
}

std::string TSavePictureDialog::StartFolder() const {
    if (!FInitialDir.empty()) return FInitialDir;
    const TGMemoryPtr<gchar> WorkingDirectory(g_get_current_dir());
    return WorkingDirectory.get();
}

void TSavePictureDialog::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    if (Name == "DefaultExt")
        SetDefaultExt(StringValue(Name, Value));
    else if (Name == "Filter")
        SetFilter(StringValue(Name, Value));
    else if (Name == "InitialDir")
        SetInitialDir(StringValue(Name, Value));
    else if (Name == "Title")
        SetTitle(StringValue(Name, Value));
    else
        TComponent::SetProperty(Name, Value);
}

}  // namespace lcl
