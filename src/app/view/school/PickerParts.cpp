#include "view/school/PickerParts.h"

#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollContainer.h"

#include "core/Vistor.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/school/SquareButtonItem.h"

namespace app {

platform::ScrollContainer* PickerParts::addColumn(platform::DisplayObject& screen, double width, double x,
                                                  const QString& name) {
    const double height = AccountParts::designHeight() - UiManager::HEAD_HEIGHT;
    auto* column = screen.addChild(new platform::ScrollContainer(width, height));
    column->setName(name);
    column->setPosition(x, UiManager::HEAD_HEIGHT);
    column->setHorizontalScrollEnabled(false);
    return column;
}

void PickerParts::clearColumn(platform::ScrollContainer* column) {
    column->removeChildren();
    column->setVerticalScrollPosition(0);
}

SquareButtonItem* PickerParts::addCell(platform::ScrollContainer* column, int index, const QString& prefix,
                                       const QString& text, int look, double width,
                                       std::function<void(SquareButtonItem&)> onTap) {
    auto* cell = column->addChild(new SquareButtonItem(static_cast<int>(width), static_cast<int>(CELL_HEIGHT),
                                                       look, text, CELL_FONT_SIZE));
    cell->setName(prefix + QString::number(index));
    cell->setY(index * CELL_HEIGHT);
    if (onTap) AccountParts::onTap(cell, [cell, onTap = std::move(onTap)] { onTap(*cell); });
    return cell;
}

void PickerParts::highlight(platform::ScrollContainer* column, const SquareButtonItem* chosen) {
    for (int i = 0; i < column->numChildren(); ++i) {
        if (auto* cell = dynamic_cast<SquareButtonItem*>(column->childAt(i))) {
            cell->showOptionButton(cell == chosen ? EnumOptionButtonType::SELECTED
                                                  : EnumOptionButtonType::UNSELECTED);
            cell->showChosen(cell == chosen);
        }
    }
}

bool PickerParts::isShown(const platform::DisplayObject* column) {
    return column->x() >= 0;
}

PickerParts::BackControls PickerParts::backControls(std::function<void()> backStep) {
    BackControls controls;
    auto arrow = AccountParts::backArrow();
    auto button = UiManager::getButton({}, 0, 0, 50, UiManager::HEAD_HEIGHT, {}, {},
                                       TextureManager::getImage(TextureManager::TESSALY_RECT_BLUE_DARK));
    button->setName(QStringLiteral("backBlueButton"));
    controls.arrow = arrow.get();
    controls.button = button.get();
    AccountParts::onTap(controls.arrow, backStep);
    AccountParts::onTap(controls.button, std::move(backStep));
    controls.items.push_back(std::move(arrow));
    controls.items.push_back(std::move(button));
    return controls;
}

void PickerParts::recordPicker(const QString& screenId) {
    if (Vistor::screenPathManager) Vistor::screenPathManager->creatScreenQueue(screenId);
    StateManager::currentScreen = screenId;
    UiManager::hideMenu();
}

}  // namespace app
