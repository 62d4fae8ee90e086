#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The back queue: visited screen ids without duplicates.
class ScreenPathManager final {
public:
    // Appends a new id; an id already queued drops every id after it.
    void creatScreenQueue(const QString& screenId);
    // The id before screenId, or empty when there is none.
    QString backScreenQueueName(const QString& screenId) const;
    const QStringList& queue() const { return _queue; }

private:
    QStringList _queue;
};

}  // namespace app
