#include "view/SchoolClassScreen.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/ScrollContainer.h"

#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/school/PickerBackKey.h"
#include "view/school/PickerParts.h"
#include "view/school/SquareButtonItem.h"

namespace app {

namespace {
constexpr double kHidden = -320;
}

SchoolClassScreen::SchoolClassScreen() {
    setScale(UiManager::scale);
}

SchoolClassScreen::~SchoolClassScreen() = default;

QStringList SchoolClassScreen::gradesOfEdition() {
    if (UiManager::isOrvaneAPP())
        return {QStringLiteral("高一"), QStringLiteral("高二"), QStringLiteral("高三")};
    return {QStringLiteral("一年级"), QStringLiteral("二年级"), QStringLiteral("三年级"),
            QStringLiteral("四年级"), QStringLiteral("五年级"), QStringLiteral("六年级")};
}

QStringList SchoolClassScreen::classes() {
    QStringList list;
    for (int n = 1; n <= CLASS_COUNT; ++n) list << QStringLiteral(" ( %1 )班 ").arg(n);
    return list;
}

void SchoolClassScreen::onFirstAddedToStage() {
    PickerParts::recordPicker(ScreenManager::SCHOOL_CLASS_SCREEN);
    _backKey = std::make_unique<PickerBackKey>([this] { backStep(); });
    gradeList = gradesOfEdition();
    classList = classes();

    addChild(AccountParts::background(TextureManager::RECT_GRAY_LIGHT, 0.5));
    _grades = PickerParts::addColumn(*this, PickerParts::CELL_WIDTH, PickerParts::LEFT, "gradeColumn");
    _classes = PickerParts::addColumn(*this, PickerParts::CELL_WIDTH, kHidden, "classColumn");

    PickerParts::BackControls back = PickerParts::backControls([this] { backStep(); });
    _backArrow = back.arrow;
    _backButton = back.button;
    std::vector<std::unique_ptr<platform::DisplayObject>> right;
    if (StateManager::studentId > 0) {
        // Joining by the number the teacher gives, for a pupil the server knows.
        auto byNumber = UiManager::getTextField(QStringLiteral("班级号"), 0, 0, 0, 0, UiManager::WHITE,
                                                UiManager::FONT_SIZE_NORMAL);
        byNumber->setName(QStringLiteral("classNumberButton"));
        AccountParts::onTap(byNumber.get(), [] { ScreenManager::gotoScreen(ScreenManager::CLASS_SCREEN); });
        right.push_back(std::move(byNumber));
    }
    addChild(AccountParts::header(QStringLiteral("班级资料"), true, std::move(back.items), std::move(right)));
    showBackControls(true, false);

    for (int i = 0; i < gradeList.size(); ++i) {
        SquareButtonItem* cell = PickerParts::addCell(
            _grades, i, QStringLiteral("gradePre_"), gradeList[i], EnumOptionButtonType::UNSELECTED,
            PickerParts::CELL_WIDTH, [this](SquareButtonItem& tapped) { onGradeTap(tapped); });
        cell->id = i;
    }
}

void SchoolClassScreen::onGradeTap(SquareButtonItem& cell) {
    StateManager::tempGradeId = cell.id;
    StateManager::tempClassId = -1;
    PickerParts::highlight(_grades, &cell);
    PickerParts::clearColumn(_classes);
    for (int i = 0; i < classList.size(); ++i) {
        SquareButtonItem* item = PickerParts::addCell(
            _classes, i, QStringLiteral("classPre_"), classList[i], EnumOptionButtonType::SELECTED,
            PickerParts::CELL_WIDTH, [this](SquareButtonItem& tapped) { onClassTap(tapped); });
        item->id = i;
    }
    _classes->setX(PickerParts::RIGHT);
}

void SchoolClassScreen::onClassTap(SquareButtonItem& cell) {
    showBackControls(true, true);
    StateManager::tempClassId = cell.id;
    PickerParts::highlight(_classes, &cell);
    const int grade = StateManager::tempGradeId;
    PopupManager::showChooseClassPopup(grade, StateManager::tempClassId + 1,
                                       gradeList.value(grade) + cell.text());
}

void SchoolClassScreen::backStep() {
    if (StateManager::hasSchool())
        ScreenManager::gotoScreen(ScreenManager::SETTING_SCREEN);
    else
        showBackControls(false, false);
}

void SchoolClassScreen::showBackControls(bool arrow, bool button) {
    _backArrow->setVisible(arrow);
    _backButton->setVisible(button);
}

void SchoolClassScreen::dispose() {
    StateManager::tempProvinceId = -1;
    StateManager::tempCityId = -1;
    StateManager::tempCountyId = -1;
    _backKey.reset();
    Sprite::dispose();
}

}  // namespace app
