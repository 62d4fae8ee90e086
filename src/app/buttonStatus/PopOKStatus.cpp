#include "buttonStatus/PopOKStatus.h"

namespace app {

QString PopOKStatus::OKBUTTON_STATUS;
const QString PopOKStatus::LOGIN_CLASS_OK = QStringLiteral("你已成功加入班级！");

}  // namespace app
