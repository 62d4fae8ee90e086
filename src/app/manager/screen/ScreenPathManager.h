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
    // Forgets every visited screen (a logout starts over at the login).
    void clear() { _queue.clear(); }

private:
    QStringList _queue;
};

}  // namespace app
