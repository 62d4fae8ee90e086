#include "ane/AneManager.h"

#include "Expand/Expand.h"

namespace app {

void AneManager::init() {
    Expand::Init();
}

void AneManager::checkUpdate() {}

}  // namespace app
