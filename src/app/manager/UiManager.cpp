#include "manager/UiManager.h"

namespace app {

namespace {
#ifdef ORVANE_EDITION_SENIOR
Edition g_edition = Edition::Senior;
#else
Edition g_edition = Edition::Primary;
#endif
}  // namespace

Edition UiManager::edition() { return g_edition; }
void UiManager::setEdition(Edition edition) { g_edition = edition; }

}  // namespace app
