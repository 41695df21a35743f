#include "reader/ZBarReader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>

#include "reader/ZBarModule.h"

namespace kavrel::reader {

namespace {

struct TModule {
    kavrel_zbar_decode_qr_v1_fn Decode = nullptr;
    std::string Problem;  // why there is no Decode
};

// Where the module may be, in the order tried: the file the environment names,
// or the installed layout beside the running program, then the build tree.
std::vector<std::filesystem::path> ModuleCandidates() {
    if (const char* Chosen = std::getenv("KAVREL_ZBAR_MODULE"); Chosen != nullptr && *Chosen != '\0') return {Chosen};
    std::vector<std::filesystem::path> Paths;
    std::error_code Error;
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error)
        Paths.push_back(
            (Program.parent_path() / KAVREL_ZBAR_MODULE_FROM_PROGRAM / KAVREL_ZBAR_MODULE_NAME).lexically_normal());
    Paths.emplace_back(KAVREL_ZBAR_MODULE_BUILT);
    return Paths;
}

std::string Listed(const std::vector<std::filesystem::path>& Paths) {
    std::string Text;
    for (const auto& Path : Paths) Text += (Text.empty() ? "" : " or ") + Path.string();
    return Text;
}

// The first candidate that exists is the one loaded: an installed program never
// falls back to a build tree because its own module is broken.
TModule LoadModule() {
    const std::vector<std::filesystem::path> Candidates = ModuleCandidates();
    for (const auto& Path : Candidates) {
        std::error_code Error;
        if (!std::filesystem::exists(Path, Error) && Candidates.size() > 1) continue;
        // Never closed: the module serves until the process ends.
        void* const Handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (Handle == nullptr) return {nullptr, std::string("ZBar could not be loaded: ") + ::dlerror()};
        const auto Decode = reinterpret_cast<kavrel_zbar_decode_qr_v1_fn>(::dlsym(Handle, KAVREL_ZBAR_DECODE_QR_V1));
        if (Decode == nullptr) return {nullptr, Path.string() + " has no " KAVREL_ZBAR_DECODE_QR_V1};
        return {Decode, ""};
    }
    return {nullptr, "ZBar's module is not installed: there is no " + Listed(Candidates)};
}

const TModule& Module() {
    static std::once_flag Once;
    static TModule Loaded;
    std::call_once(Once, [] { Loaded = LoadModule(); });
    return Loaded;
}

bool HasShape(int32_t Width, int32_t Height, size_t Count) {
    return Width > 0 && Height > 0 && Count == static_cast<size_t>(Width) * static_cast<size_t>(Height);
}

// Rec. 601 luma in integers, rounded.
uint8_t Luminance(uint32_t Pixel) {
    const uint32_t R = (Pixel >> 16) & 0xFF;
    const uint32_t G = (Pixel >> 8) & 0xFF;
    const uint32_t B = Pixel & 0xFF;
    return static_cast<uint8_t>((299 * R + 587 * G + 114 * B + 500) / 1000);
}

// What the module's callback gathers; no exception may cross the module.
struct TFound {
    std::vector<std::string> Symbols;
    std::exception_ptr Error;
};

int KeepSymbol(void* Context, const char* Bytes, size_t Length) {
    auto& Found = *static_cast<TFound*>(Context);
    try {
        Found.Symbols.emplace_back(Bytes, Length);
        return 0;
    } catch (...) {
        Found.Error = std::current_exception();
        return 1;
    }
}

}  // namespace

bool Available(std::string& Reason) {
    Reason = Module().Problem;
    return Module().Decode != nullptr;
}

std::vector<std::string> DecodeQR(int32_t Width, int32_t Height, const std::vector<uint8_t>& Grey) {
    if (!HasShape(Width, Height, Grey.size())) return {};
    const TModule& ZBar = Module();
    if (ZBar.Decode == nullptr) throw TReaderUnavailable(ZBar.Problem);
    TFound Found;
    const int Result = ZBar.Decode(Width, Height, Grey.data(), KeepSymbol, &Found);
    if (Found.Error) std::rethrow_exception(Found.Error);
    if (Result == KAVREL_ZBAR_NO_MEMORY) throw std::bad_alloc();
    return std::move(Found.Symbols);
}

std::vector<std::string> DecodeQRRgb(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    if (!HasShape(Width, Height, Pixels.size())) return {};
    std::vector<uint8_t> Grey(Pixels.size());
    for (size_t i = 0; i < Pixels.size(); ++i) Grey[i] = Luminance(Pixels[i]);
    return DecodeQR(Width, Height, Grey);
}

}  // namespace kavrel::reader
