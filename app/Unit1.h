// Kavrel's one window: the text and the comment on the left, the preview of
// the symbol on the right, "Generate" to build the symbol and "Save" to
// write the preview as a BMP picture.
#pragma once

#include <memory>

#include "lcl/Bitmap.h"
#include "lcl/Button.h"
#include "lcl/Edit.h"
#include "lcl/Form.h"
#include "lcl/Label.h"
#include "lcl/Memo.h"
#include "lcl/PaintBox.h"
#include "lcl/Panel.h"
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

    void Edit1Change(lcl::TObject* Sender);
    void FormClose(lcl::TObject* Sender, lcl::TCloseAction& CloseAction);
    void FormCreate(lcl::TObject* Sender);
    void GenerateClick(lcl::TObject* Sender);
    void PaintBox1Paint(lcl::TObject* Sender);
    void SaveClick(lcl::TObject* Sender);

private:
    // The last symbol, one pixel per module, quiet zone included; exists from
    // FormCreate to FormClose.
    std::unique_ptr<lcl::TBitmap> QRCodeBitmap;
};

extern TForm1* Form1;
