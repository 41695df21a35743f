#include "app/Unit1.h"

#include <filesystem>

#include "app/Preview.h"
#include "lcl/Dialogs.h"
#include "lcl/Utf8.h"
#include "qrcode/QRCodeSymbol.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("TForm1") {
    PublishField("Edit1", Edit1);
    PublishField("Generate", Generate);
    PublishField("Label1", Label1);
    PublishField("Label2", Label2);
    PublishField("Memo1", Memo1);
    PublishField("PaintBox1", PaintBox1);
    PublishField("Panel1", Panel1);
    PublishField("Panel2", Panel2);
    PublishField("Save", Save);
    PublishField("SavePictureDialog1", SavePictureDialog1);
    PublishMethod("Edit1Change", &TForm1::Edit1Change);
    PublishMethod("FormClose", &TForm1::FormClose);
    PublishMethod("FormCreate", &TForm1::FormCreate);
    PublishMethod("GenerateClick", &TForm1::GenerateClick);
    PublishMethod("PaintBox1Paint", &TForm1::PaintBox1Paint);
    PublishMethod("SaveClick", &TForm1::SaveClick);
}

void TForm1::FormCreate(lcl::TObject*) {
    QRCodeBitmap = std::make_unique<lcl::TBitmap>();
    // Designed at 96 pixels per inch, scaled as the layout is: an unscaled
    // minimum would let a window at 192 dpi shrink until its controls vanish.
    Constraints().SetMinHeight(Scale96ToForm(250));
    Constraints().SetMinWidth(Scale96ToForm(560));
    SavePictureDialog1->SetFilter("BMP|*.BMP");
    SavePictureDialog1->SetDefaultExt("BMP");
}

// The preview shows the comment over the last symbol, and Save writes what
// the preview shows: both must follow every change of the comment.
void TForm1::Edit1Change(lcl::TObject*) { PaintBox1->Invalidate(); }

void TForm1::FormClose(lcl::TObject*, lcl::TCloseAction&) { QRCodeBitmap.reset(); }

void TForm1::GenerateClick(lcl::TObject*) {
    bool HasText = false;
    bool ShowsSymbol = false;
    {
        kavrel::TQRCodeSymbol Symbol;
        Symbol.SetText(lcl::UTF8Decode(Memo1->Text()));
        Symbol.SetContentEncoding(kavrel::ceAuto);
        Symbol.SetQuietZoneSize(4);
        HasText = !Symbol.Text().empty();
        ShowsSymbol = CopySymbolToBitmap(Symbol, *QRCodeBitmap);
    }
    PaintBox1->Repaint();
    if (HasText && !ShowsSymbol) lcl::ShowMessage(TextTooLongMessage());
}

void TForm1::PaintBox1Paint(lcl::TObject*) {
    PaintQRCodePreview(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(), QRCodeBitmap.get(),
                       Edit1->Text());
}

void TForm1::SaveClick(lcl::TObject*) {
    if (!SavePictureDialog1->Execute()) return;
    const int32_t W = PaintBox1->Width();
    const int32_t H = PaintBox1->Height();
    lcl::TBitmap Bitmap;
    Bitmap.SetHeight(H);
    Bitmap.SetWidth(W);
    Bitmap.Canvas().CopyRect(lcl::Rect(0, 0, W, H), PaintBox1->Canvas(), lcl::Rect(0, 0, W, H));
    Bitmap.SaveToFile(SavePictureDialog1->FileName());
    // The next save starts where this one went.
    SavePictureDialog1->SetInitialDir(std::filesystem::path(SavePictureDialog1->FileName()).parent_path());
}
