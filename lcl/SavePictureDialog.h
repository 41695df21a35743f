// The modal dialog in which the user picks the name a picture is saved
// under: GTK's file chooser, with filters, a default extension and no
// question before an existing file is replaced.
#pragma once

#include <string>
#include <vector>

#include "lcl/Component.h"

namespace lcl {

struct TFileFilter {
    std::string Name;
    std::vector<std::string> Patterns;
    bool operator==(const TFileFilter&) const = default;
};

class TSavePictureDialog : public TComponent {
public:
    // "Name|pattern;pattern|Name|pattern..." pairs; a trailing name without
    // patterns is dropped, empty patterns are skipped.
    static std::vector<TFileFilter> ParseFilter(const std::string& Filter);
    // Pattern with every letter matching both cases ("*.BMP" -> "*.[Bb][Mm][Pp]"): GTK
    // matches patterns case-sensitively, and a picture named x.bmp is a BMP too.
    static std::string CaseInsensitivePattern(const std::string& Pattern);
    // FileName with DefaultExt appended when its last path element has no
    // extension (no '.'); DefaultExt is taken as it is, with its dot.
    static std::string WithDefaultExt(const std::string& FileName, const std::string& DefaultExt);

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // Stored with a leading dot: "BMP" and ".BMP" both give ".BMP"; "" gives none.
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value);
    // After Execute answered true: the chosen name, absolute, with DefaultExt added.
    const std::string& FileName() const { return FFileName; }
    // The folder the dialog opens in; empty for the program's working directory.
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }

    // Runs the dialog over the application's main window, opened in
    // InitialDir; false when the user cancels.
    bool Execute();

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;

private:
    std::string StartFolder() const;

    std::string FTitle = "Save picture";
    std::string FFilter;
    std::string FDefaultExt;
    std::string FFileName;
    std::string FInitialDir;
};

}  // namespace lcl
