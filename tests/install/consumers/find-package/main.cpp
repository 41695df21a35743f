// Encodes one text through the installed facade and prints the symbol's size.
#include <iostream>

#include <kavrel/qrcode/QRCodeSymbol.h>

int main() {
    kavrel::TQRCodeSymbol Symbol;
    Symbol.SetText(u"HELLO WORLD");
    // The top-left finder square starts after the quiet zone of four modules.
    const bool FinderInPlace = !Symbol.IsDark(3, 3) && Symbol.IsDark(4, 4) && !Symbol.IsDark(5, 5);
    std::cout << Symbol.RowCount() << " x " << Symbol.ColumnCount() << (FinderInPlace ? " ok" : " broken") << '\n';
    return FinderInPlace ? 0 : 1;
}
