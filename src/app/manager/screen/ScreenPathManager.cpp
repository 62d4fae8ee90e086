#include "manager/screen/ScreenPathManager.h"

#include "util/Util.h"

namespace app {

void ScreenPathManager::creatScreenQueue(const QString& screenId) {
    qsizetype at = _queue.indexOf(screenId);
    if (at < 0)
        _queue.append(screenId);
    else
        _queue.erase(_queue.begin() + at + 1, _queue.end());
    trace("screen queue: " + _queue.join(","));
}

QString ScreenPathManager::backScreenQueueName(const QString& screenId) const {
    qsizetype at = _queue.indexOf(screenId);
    if (at <= 0) {
        debug(QStringLiteral("页面队列没有发现当前页"));
        return {};
    }
    return _queue.at(at - 1);
}

}  // namespace app
