#include "view/BookScreen.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Header.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScrollContainer.h"

#include "controller/BookController.h"
#include "data/BookData.h"
#include "data/UnitData.h"
#include "manager/DataManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"

namespace app {

namespace {
constexpr double kCoverSide = 260;
constexpr double kMargin = 40;
constexpr double kStep = 300;  // a cover and the gap after it
constexpr double kFrameBorder = 4;
const QRectF kSliceCentre(5, 5, 40, 40);

platform::TextFormat titleFormat() {
    platform::TextFormat format;
    format.font = UiManager::font;
    format.size = UiManager::FONT_SIZE_BIG;
    format.color = UiManager::WHITE;
    format.bold = true;
    return format;
}
}  // namespace

BookScreen::BookScreen() = default;
BookScreen::~BookScreen() = default;

QString BookScreen::coverPath(int position) {
    const QString prefix = UiManager::isOrvaneAPP() ? QStringLiteral("assets/book_cover_")
                                                    : QStringLiteral("assets/book_primary_cover_");
    return platform::Storage::installPath(prefix + QString::number(position + 1) + QStringLiteral(".png"));
}

void BookScreen::onFirstAddedToStage() {
    _controller = std::make_unique<BookController>();
    _controller->updateScreenState(StateManager::currentScreen.value_or(QString()),
                                   ScreenManager::BOOK_SCREEN);

    setScale(UiManager::scale);
    auto background = TextureManager::getScale9Image(TextureManager::RECT_GRAY_LIGHT, kSliceCentre);
    background->setSize(UiManager::WIDTH, UiManager::HEIGHT + UiManager::offetHeight);
    background->setAlpha(0.5);
    addChild(std::move(background));

    addHeader();
    addCovers();
    UiManager::hideMenu();
}

void BookScreen::addHeader() {
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    if (StateManager::previousScreen.value_or(QString()) == ScreenManager::SETTING_SCREEN) {
        auto back = std::make_unique<platform::Sprite>();
        back->setName("bookScreen_back");
        auto area = TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, kSliceCentre);
        area->setSize(130, UiManager::HEAD_HEIGHT);
        back->addChild(std::move(area));
        auto arrow = TextureManager::getImage(TextureManager::TESSALY_BACK);
        arrow->setY(20);
        back->addChild(std::move(arrow));
        back->addTouchListener([this](platform::TouchEvent& event) { onBackTouch(event); });
        left.push_back(std::move(back));
    }
    auto header = UiManager::getCommonHeader(
        TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, kSliceCentre),
        QStringLiteral("选择练习"), titleFormat(), std::move(left));
    header->setName("bookScreen_header");
    addChild(std::move(header));
}

void BookScreen::addCovers() {
    auto container = std::make_unique<platform::ScrollContainer>(
        UiManager::WIDTH, UiManager::HEIGHT + UiManager::offetHeight - UiManager::HEAD_HEIGHT);
    container->setName("bookScreen_container");
    container->setY(UiManager::HEAD_HEIGHT);
    container->setHorizontalScrollEnabled(false);
    _container = addChild(std::move(container));

    auto frame = TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, kSliceCentre);
    frame->setName("bookScreen_frame");
    frame->setSize(kCoverSide + 2 * kFrameBorder, kCoverSide + 2 * kFrameBorder);
    frame->setVisible(false);
    platform::DisplayObject* framePtr = _container->addChild(std::move(frame));

    _books = BookData().getBookList().value_or(Rows());
    for (int i = 0; i < _books.size(); ++i) {
        const Row& book = _books.at(i);
        const double x = kMargin + (i % 2) * kStep;
        const double y = kMargin + (i / 2) * kStep;

        auto cover = std::make_unique<platform::Sprite>();
        cover->setName("bookCover_" + QString::number(i));
        cover->setPosition(x, y);
        cover->addChild(new platform::Quad(kCoverSide, kCoverSide, UiManager::WHITE));
        const QString path = coverPath(i);
        if (platform::Storage::exists(path)) {
            auto picture = std::make_unique<platform::ImageLoader>();
            picture->setSize(kCoverSide, kCoverSide);
            picture->load(path);
            cover->addChild(std::move(picture));
        } else {
            // More books than packaged covers: a plain cover with the book's name.
            cover->addChild(UiManager::getTextField(book.value("name").toString(), 20, 110, kCoverSide - 40,
                                                    0, UiManager::BLACK, UiManager::FONT_SIZE_NORMAL, false,
                                                    false, false, QStringLiteral("center")));
        }
        cover->addTouchListener([this, i](platform::TouchEvent& event) { onCoverTouch(event, i); });

        if (StateManager::toInt(book.value("id")) == StateManager::bookId) {
            framePtr->setPosition(x - kFrameBorder, y - kFrameBorder);
            framePtr->setVisible(true);
        }
        _container->addChild(std::move(cover));
    }
    if (!_books.isEmpty()) {
        // Room below the last row as above the first.
        auto end = std::make_unique<platform::Quad>(1, kMargin);
        end->setAlpha(0);
        end->setY(kMargin + ((_books.size() + 1) / 2) * kStep - kMargin);
        _container->addChild(std::move(end));
    }
}

void BookScreen::onCoverTouch(platform::TouchEvent& event, int position) {
    if (!UiManager::isClick(event.currentTarget(), event)) return;
    const Row& book = _books.at(position);
    const int curriculumId = StateManager::toInt(book.value("curriculumId"));
    const int bookId = StateManager::toInt(book.value("id"));
    const std::optional<Rows> units = UnitData().getUnitList(bookId);
    if (!units || units->isEmpty()) {
        debug("BookScreen: book " + QString::number(bookId) + " has no units and does not open");
        return;
    }
    const int unitId = StateManager::toInt(units->first().value("id"));
    _controller->updateStudyState(curriculumId, bookId, book.value("name").toString(), unitId);
    _controller->updateStudentData(curriculumId, bookId, unitId);
    DataManager::copyResourceDir(position);
}

void BookScreen::onBackTouch(platform::TouchEvent& event) {
    if (UiManager::isClick(event.currentTarget(), event))
        ScreenManager::gotoScreen(StateManager::previousScreen.value_or(QString()));
}

void BookScreen::dispose() {
    if (_controller) {
        _controller->dispose();
        _controller.reset();
    }
    _container = nullptr;
    platform::Sprite::dispose();
}

}  // namespace app
