/*
 * Command-line tool that writes the atlas, launch images, book covers, avatar and text resources
 * below one root directory. The first argument names that root; without it, the directory set at
 * build time is used. Steps run in a fixed order and stop at the first failure, whose message goes
 * to stderr with exit code 1. Files written before a failure stay in place.
 */
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMap>
#include <QTextStream>

#include "AtlasWriter.h"
#include "BookCatalogue.h"
#include "Pictures.h"
#include "TextResources.h"
#include "UiRegions.h"

namespace {

// The launch image names that start-up chooses from; every one is drawn at the 640 : 920 aspect.
struct LaunchImage {
    const char* file;
    int width;
    int height;
};
constexpr LaunchImage kLaunchImages[] = {
    {"Default.png", 320, 460},
    {"Default@2x.png", 640, 920},
    {"Default-568h@2x.png", 640, 920},
    {"Default-Portrait.png", 640, 920},
    {"Default-Portrait@2x.png", 640, 920},
    {"LaunchImage-800-667h@2x.png", 640, 920},
    {"LaunchImage-800-Portrait-736h@3x.png", 640, 920},
};

// Covers are numbered from 1 by their place in the catalogue, so position 0 becomes
// book_cover_1.png or book_primary_cover_1.png. Inserting a book renumbers the covers of the books
// after it.
bool writeCovers(const QString& root, const std::vector<atlas::CatalogueBook>& books, bool senior,
                 QString* error) {
    const QString prefix = senior ? "/assets/book_cover_" : "/assets/book_primary_cover_";
    const QString series = senior ? QStringLiteral("高中英语") : QStringLiteral("小学英语");
    const QString edition = senior ? QStringLiteral("Talvenix") : QStringLiteral("Briscan");
    for (size_t position = 0; position < books.size(); ++position) {
        const QImage cover = atlas::pictures::bookCover(QString::fromUtf8(books[position].name), series,
                                                        edition, int(position), senior);
        if (!atlas::savePng(cover, root + prefix + QString::number(position + 1) + ".png", error)) {
            return false;
        }
    }
    return true;
}

bool generate(const QString& root, QString* error) {
    if (!atlas::writeAtlas(atlas::uiRegions(), root + "/atlas", error)) {
        return false;
    }
    // One drawing per size, so the files of one size are byte for byte the same.
    QMap<int, QImage> drawn;  // by width
    // The width alone is the key, which works because entries of equal width also have equal
    // height. A new entry with a known width but another height would get the picture already
    // drawn for that width.
    for (const LaunchImage& launch : kLaunchImages) {
        if (!drawn.contains(launch.width)) {
            drawn.insert(launch.width, atlas::pictures::launchImage(QSize(launch.width, launch.height)));
        }
        if (!atlas::savePng(drawn.value(launch.width), root + '/' + launch.file, error)) {
            return false;
        }
    }
    // The chain stops at the first call that returns false, so error keeps the message of that
    // step.
    return writeCovers(root, atlas::primaryCatalogue(), false, error) &&
           writeCovers(root, atlas::seniorCatalogue(), true, error) &&
           atlas::savePng(atlas::pictures::defaultAvatar(), root + "/assets/avatar.png", error) &&
           atlas::saveText(atlas::text::resolutionTable(), root + "/resolution.xml", error) &&
           atlas::saveText(atlas::text::phoneSet(), root + "/models/stavonix-phn.txt", error) &&
           atlas::saveText(atlas::text::phoneGrammar(), root + "/models/fsg.txt", error);
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the font query below and before any text is painted, as Qt's font system
    // depends on it.
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    // Without the CJK font the covers would show empty boxes for their titles.
    if (!QFontDatabase::families().contains(atlas::pictures::kFontFamily)) {
        err << "font \"" << atlas::pictures::kFontFamily << "\" is missing (Debian: fonts-wqy-microhei)\n";
        return 1;
    }
    const QStringList args = application.arguments();
    // Argument 0 is the program itself, so the root is looked for at index 1.
    const QString root = args.size() > 1 ? args.at(1) : QStringLiteral(ATLAS_RESOURCES_DIR);
    QString error;
    if (!generate(root, &error)) {
        err << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote the resources into " << root << '\n';
    return 0;
}
