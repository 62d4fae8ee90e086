#pragma once

#include <QList>
#include <QString>

#include "controller/ControllerBase.h"

namespace app {

// The practice screen's controller: turns listens and scored readings into the four practice logs,
// keeps each scored recording, and holds the course's pass scores for the result board.
class PracticeController final : public ControllerBase {
public:
    PracticeController();
    ~PracticeController() override;

    // Pending changes of the practice logs; in memory only, false at launch.
    static inline bool syncState = false;
    // Lets the synchronisation set and clear syncState.
    static void installSyncState();

    // Exactly one of listen and record is given; score goes with record.
    void updateSentenceLog(int courseId, int sentenceId, int listen = -1, int record = -1, int score = -1);
    void updateCourseLog(int curriculumId, int bookId, int unitId, int courseId, const QList<int>& listens,
                         const QList<int>& records, const QList<int>& scores);
    void updateCourseLogDay(int curriculumId, int bookId, int unitId, int courseId, const QString& courseName,
                            const QString& coursePage, const QList<int>& listens, const QList<int>& records,
                            const QList<int>& scores);
    void updateUnitLog(int curriculumId, int bookId, int unitId, const QList<int>& records);
    // Copies the engine's temporary recording over the sentence's recording file.
    void saveAudio(int curriculumId, int bookId, int unitId, int courseId, int sentenceId);
    void initScoreState(int courseId);
    void updateScoreState(int currentScore = -1);
    void dispose() override;

    // "record/pupil-c-b-u-course-sentence.wav" in the storage folder.
    static QString getRecordPath(int curriculumId, int bookId, int unitId, int courseId, int sentenceId);
    // The whole part of the mean score of a pass; 0 for an empty pass.
    static int passScore(const QList<int>& scores);
};

}  // namespace app
