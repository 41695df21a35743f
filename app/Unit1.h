// Kavrel's one window: the text and the comment on the left, the preview of
// the symbol on the right, "Generate" to build the symbol and "Save" to
// write the preview as a BMP picture. Under the buttons a status line says
// whether the picture, as Save would write it, scans; a right-click on the
// preview copies it or saves it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ScanVerdict.h"
#include "lcl/BackgroundWorker.h"
#include "lcl/Bitmap.h"
#include "lcl/Button.h"
#include "lcl/Edit.h"
#include "lcl/Form.h"
#include "lcl/IdleCall.h"
#include "lcl/Label.h"
#include "lcl/Memo.h"
#include "lcl/PaintBox.h"
#include "lcl/Panel.h"
#include "lcl/PopupMenu.h"
#include "lcl/SavePictureDialog.h"

class TForm1 : public lcl::TForm {
public:
    TForm1();

    lcl::TEdit* Edit1 = nullptr;
    lcl::TButton* Generate = nullptr;
    lcl::TLabel* Label1 = nullptr;
    lcl::TLabel* Label2 = nullptr;
    lcl::TMemo* Memo1 = nullptr;
    lcl::TPaintBox* PaintBox1 = nullptr;
    lcl::TPanel* Panel1 = nullptr;
    lcl::TPanel* Panel2 = nullptr;
    lcl::TButton* Save = nullptr;
    lcl::TSavePictureDialog* SavePictureDialog1 = nullptr;
    lcl::TLabel* StatusLine = nullptr;

    void Edit1Change(lcl::TObject* Sender);
    void FormClose(lcl::TObject* Sender, lcl::TCloseAction& CloseAction);
    void FormCreate(lcl::TObject* Sender);
    void GenerateClick(lcl::TObject* Sender);
    void PaintBox1Paint(lcl::TObject* Sender);
    void SaveClick(lcl::TObject* Sender);
    // Puts the pixels that Save would write on the clipboard.
    void CopyPictureClick(lcl::TObject* Sender);

private:
    std::unique_ptr<lcl::TBitmap> CopyOfPreview();
    void AddShortCuts();
    // What one painted preview shows; a check is asked for when it changes.
    struct TShownPicture {
        int32_t Width = -1;
        int32_t Height = -1;
        std::string Comment;
        uint64_t Symbol = 0;
        bool operator==(const TShownPicture&) const = default;
    };

    void PreviewPainted(const std::string& Comment);
    void StartScanCheck();
    void ShowStatus();

    // The last symbol, one pixel per module, quiet zone included; exists from
    // FormCreate to FormClose.
    std::unique_ptr<lcl::TBitmap> QRCodeBitmap;
    std::unique_ptr<lcl::TPopupMenu> PreviewMenu;

    // The status line: the last symbol's facts and the verdict on the last
    // painted preview, checked on a thread of its own after the repaint.
    TSymbolFacts FSymbolFacts;
    std::string FPayload;
    uint64_t FSymbolSerial = 0;
    TShownPicture FPainted;
    TShownPicture FChecked;
    TScanVerdict FVerdict = svNoSymbol;
    bool FChecking = false;
    std::unique_ptr<lcl::TIdleCall> FScanSoon;
    std::unique_ptr<lcl::TBackgroundWorker> FScanWorker;
};

extern TForm1* Form1;
