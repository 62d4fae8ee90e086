#include "manager/ScreenManager.h"

namespace app {

namespace {
QString g_last;
}

void ScreenManager::gotoScreen(const QString& screenId) { g_last = screenId; }

QString ScreenManager::lastRequestedScreen() { return g_last; }

}  // namespace app
