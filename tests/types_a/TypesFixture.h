#pragma once

#include <QColor>
#include <QDirIterator>
#include <QImage>

#include "player/PlayerFixture.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

// The player on the fixture unit 91 of this area (its tests 910 to 917, see the fixture's README).
// The pictures the sections name are made here at the sizes the page rules turn on.
class TypesTest : public PlayerTest {
protected:
    static constexpr int kUnit = 91;

    void SetUp() override {
        PlayerTest::SetUp();
        const QString from = QStringLiteral(ORVANE_FIXTURES_DIR "/types_a");
        const QString to = platform::Storage::storagePath("resource");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(".xml")) {
                ASSERT_TRUE(platform::Storage::copyFile(file, to + '/' + QDir(from).relativeFilePath(file)));
            }
        }
        ASSERT_TRUE(platform::Storage::copyFile(
            QStringLiteral(ORVANE_FIXTURES_DIR "/speech/good-morning.mp3"), unitDir(kUnit) + "/sound/a.mp3"));
        ASSERT_TRUE(platform::Storage::makeDirs(unitDir(kUnit) + "/pic"));
        const struct {
            const char* name;
            int width;
            int height;
            quint32 colour;
        } pictures[] = {
            {"wide.png", 800, 200, 0x4060E0},    {"square.png", 400, 400, 0xE0A040},
            {"tfwide.png", 1000, 250, 0x40A060}, {"tall.png", 300, 600, 0xA040C0},
            {"red.png", 300, 200, 0xE04040},     {"blue.png", 300, 200, 0x4060E0},
            {"shared.png", 1600, 400, 0x40B0B0}, {"FILL.PNG", 600, 300, 0xC0C040},
        };
        for (const auto& p : pictures) {
            QImage picture(p.width, p.height, QImage::Format_RGB32);
            picture.fill(QColor::fromRgb(p.colour));
            ASSERT_TRUE(picture.save(unitDir(kUnit) + "/pic/" + QString::fromLatin1(p.name), "PNG"));
        }
    }

    app::QuestionScreen& open(int testId) { return openTest(testId, kUnit); }

    // Opens a test to continue (review: also scored) with answers already stored.
    app::QuestionScreen& openWith(int testId, const QList<std::pair<int, QString>>& answers, bool review) {
        app::StateManager::unitId = kUnit;
        app::StateManager::testId = testId;
        app::QuestionData().getTestQuestion(testId);
        for (const auto& [questionId, answer] : answers) {
            int type = 0;
            for (const auto& question : app::QuestionManager::list)
                if (question->questionId == questionId) type = question->questionTypeId;
            app::QuestionData::updateQuestionUserAnswer(type, questionId, answer);
        }
        app::QuestionManager::isContinueDoingTest = true;
        app::QuestionManager::isShowScoreAndTestQuestion = review;
        return open(testId);
    }

    // Turns to a page by a drag from the page before it.
    void showPage(int page) {
        if (page <= 0) return;
        strip().scrollToPosition((page - 1) * 640.0, 0, 0);
        dragStrip(200);
    }

    // The state an option button shows (either kind), -100 when there is none of that name.
    int state(const QString& name) const {
        platform::DisplayObject* found = findAny(player(), name);
        if (auto* badge = dynamic_cast<app::OptionButtonItem*>(found)) return badge->buttonStatus;
        if (auto* square = dynamic_cast<app::OptionSquareButtonItem*>(found)) return square->buttonStatus;
        return -100;
    }
    int state(int questionId, const QString& letter) const {
        return state(QStringLiteral("optionButton_%1_%2").arg(questionId).arg(letter));
    }

    // The text of the first text field in an object, depth first.
    static QString labelOf(platform::DisplayObject* from) {
        if (auto* text = dynamic_cast<platform::TextField*>(from)) return text->text();
        for (int i = 0; from && i < from->numChildren(); ++i)
            if (QString found = labelOf(from->childAt(i)); !found.isNull()) return found;
        return QString();
    }

    QString storedAnswer(int questionId) const {
        const auto row = answerRow(questionId);
        return row ? row->value("userAnswer").toString() : QStringLiteral("<no row>");
    }

    template <class Page>
    Page* pageAt(int index) const {
        return dynamic_cast<Page*>(player()->page(index));
    }
};
