#include "app/Unit1.h"

#include <filesystem>

#include "app/Preview.h"
#include "lcl/Clipboard.h"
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
    PublishField("StatusLine", StatusLine);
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

    PreviewMenu = std::make_unique<lcl::TPopupMenu>();
    PreviewMenu->Add("Copy Picture", [this](lcl::TObject* Sender) { CopyPictureClick(Sender); });
    PreviewMenu->Add("Save\u2026", [this](lcl::TObject* Sender) { SaveClick(Sender); });
    PaintBox1->SetPopupMenu(PreviewMenu.get());

    // Screen readers hear each box by its label, and the preview by what the status line says.
    Label2->SetFocusControl(Memo1);
    Label1->SetFocusControl(Edit1);
    PaintBox1->SetAccessibleName("QR Code preview");
    // Two lines in the strip under the buttons.
    StatusLine->SetFontScale(0.75);
    FScanSoon = std::make_unique<lcl::TIdleCall>([this] { StartScanCheck(); });
    FScanWorker = std::make_unique<lcl::TBackgroundWorker>();
    ShowStatus();
    AddShortCuts();
}

// The keys a user tries first; the buttons and the tab order stay as they are.
void TForm1::AddShortCuts() {
    const auto ClickGenerate = [this](lcl::TObject*) { Generate->Click(); };
    const auto Close = [this](lcl::TObject*) { this->Close(); };
    AddShortCut("<Control>Return", ClickGenerate);
    AddShortCut("<Control>KP_Enter", ClickGenerate);
    Edit1->SetOnActivate(ClickGenerate);
    AddShortCut("<Control>s", [this](lcl::TObject*) { Save->Click(); });
    AddShortCut("<Control>q", Close);
    AddShortCut("<Control>w", Close);
}

// The preview shows the comment over the last symbol, and Save writes what
// the preview shows: both must follow every change of the comment.
void TForm1::Edit1Change(lcl::TObject*) { PaintBox1->Invalidate(); }

void TForm1::FormClose(lcl::TObject*, lcl::TCloseAction&) {
    // The check's thread first: its result would land on the bitmap's window.
    FScanWorker.reset();
    FScanSoon.reset();
    QRCodeBitmap.reset();
}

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
        FSymbolFacts = FactsOf(Symbol);
        FPayload = Symbol.Payload();
        ++FSymbolSerial;
    }
    PaintBox1->Repaint();
    if (HasText && !ShowsSymbol) lcl::ShowMessage(TextTooLongMessage());
}

void TForm1::PaintBox1Paint(lcl::TObject*) {
    const std::string Comment = Edit1->Text();
    PaintQRCodePreview(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(), QRCodeBitmap.get(), Comment);
    PreviewPainted(Comment);
}

void TForm1::SaveClick(lcl::TObject*) {
    if (!SavePictureDialog1->Execute()) return;
    CopyOfPreview()->SaveToFile(SavePictureDialog1->FileName());
    // The next save starts where this one went.
    SavePictureDialog1->SetInitialDir(std::filesystem::path(SavePictureDialog1->FileName()).parent_path());
}

void TForm1::CopyPictureClick(lcl::TObject*) { lcl::TClipboard::SetPicture(*CopyOfPreview()); }

// The preview's pixels as the screen shows them: what Save writes and Copy
// Picture hands on.
std::unique_ptr<lcl::TBitmap> TForm1::CopyOfPreview() {
    const int32_t W = PaintBox1->Width();
    const int32_t H = PaintBox1->Height();
    auto Bitmap = std::make_unique<lcl::TBitmap>();
    Bitmap->SetHeight(H);
    Bitmap->SetWidth(W);
    Bitmap->Canvas().CopyRect(lcl::Rect(0, 0, W, H), PaintBox1->Canvas(), lcl::Rect(0, 0, W, H));
    return Bitmap;
}

// Called at the end of every paint: the check waits for the next idle
// moment, so the repaint reaches the screen first.
void TForm1::PreviewPainted(const std::string& Comment) {
    FPainted = {PaintBox1->Width(), PaintBox1->Height(), Comment, FSymbolSerial};
    if (FPainted == FChecked || !FScanSoon) return;
    FScanSoon->Request();
}

// Copies what the last paint left, the pixels that Save would write, and has
// them read on the check's thread; only the latest request's verdict is shown.
void TForm1::StartScanCheck() {
    if (!QRCodeBitmap || !FScanWorker) return;
    const int32_t W = PaintBox1->Width();
    const int32_t H = PaintBox1->Height();
    auto Request = std::make_shared<TScanRequest>();
    if (FSymbolFacts.Version > 0) Request->Preview = {W, H, PaintBox1->Canvas().RGBPixels()};
    // Reading the canvas may have repainted it at a new size; this is what it holds now.
    FChecked = FPainted;
    if (FSymbolFacts.Version == 0) {
        FVerdict = svNoSymbol;
        FChecking = false;
        ShowStatus();
        return;
    }
    Request->Comment = FChecked.Comment;
    Request->Modules = {QRCodeBitmap->Width(), QRCodeBitmap->Height(), QRCodeBitmap->Canvas().RGBPixels()};
    Request->Payload = FPayload;
    FChecking = true;
    ShowStatus();
    FScanWorker->Post([this, Request]() -> std::function<void()> {
        const TScanVerdict Verdict = JudgePreview(*Request);
        return [this, Verdict] {
            FVerdict = Verdict;
            FChecking = false;
            ShowStatus();
        };
    });
}

void TForm1::ShowStatus() {
    const int32_t Side = QRCodeBitmap ? QRCodeBitmap->Width() : 0;
    const int32_t W = FChecked.Width, H = FChecked.Height;
    StatusLine->SetCaption(::StatusLine(FSymbolFacts, FVerdict, FChecking, W, H, Side));
    // No tooltip with the long form: GTK's accessibility layer leaks a copy of
    // a tooltip each time one changes; screen readers get it from the preview.
    PaintBox1->SetAccessibleDescription(StatusDescription(FSymbolFacts, FVerdict, FChecking, W, H, Side));
}
