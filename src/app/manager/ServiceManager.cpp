#include "manager/ServiceManager.h"

namespace app {

bool ServiceManager::hasOpenCall() { return false; }
void ServiceManager::closeOpenCall() {}

}  // namespace app
