// Build step: turns a picture into a C++ source of its pixels, so that the program shows
// it without reading an image file. Reading one through Qt makes the image reader load
// every image-format plugin installed to ask whether it reads the format, before its own
// built-in PNG reader; on the way to the splash that cost more than a bare window's start.
//
//     picture_pixels PICTURE OUTPUT.cpp NAMESPACE

#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_pixels PICTURE OUTPUT.cpp NAMESPACE\n");
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "picture_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Made from " << QFileInfo(QString::fromLocal8Bit(argv[1])).fileName().toStdString()
        << " by picture_pixels at build time.\n"
        << "#include <cstdint>\n\nnamespace " << argv[3] << " {\n\n"
        << "extern const int width = " << picture.width() << ";\n"
        << "extern const int height = " << picture.height()
        << ";\n"
        // Whole 32-bit words, so the bytes come out in the order of the machine that
        // builds and runs the program, as QImage::Format_RGB32 wants them.
        << "alignas(16) extern const std::uint32_t pixels[] = {\n";
    char word[16];
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            std::snprintf(word, sizeof word, "0x%08x,", line[x]);
            out << word << ((x % 8 == 7) ? "\n" : "");
        }
    }
    out << "};\n\n}  // namespace " << argv[3] << "\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
