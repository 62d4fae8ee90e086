/*
 * Prepares a unit on disk for the player and gives tests three ways to look at an answer. Set-up
 * copies the exercise files and sounds and paints the pictures; a test then opens a page with
 * openAt(), taps objects by name and compares. storedAnswer() reads the saved row, while
 * shownAnswer() rebuilds the same text from the buttons, lines or cells on the page, so the two
 * can be compared directly. saveAnswer() must run before a page is opened for its text to count as
 * an earlier sitting's.
 */
#pragma once

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/display/Sprite.h"

#include "player/PlayerFixture.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/OralSwitchBarButtonItem.h"
#include "view/question/questiontype/QuestionType1004.h"
#include "view/question/questiontype/QuestionType1009.h"
#include "view/question/questiontype/QuestionType1010.h"
#include "view/question/questiontype/QuestionType2002.h"
#include "view/question/questiontype/QuestionType2003.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

// The player on unit 91 (tests/fixtures/types_b): test 91 holds the pages built step by step (1004,
// 1009, 1010), test 92 the pages spoken to a prompt (2002, 2003).
class TypesBTest : public PlayerTest {
protected:
    static constexpr int kUnit = 91;
    static constexpr int kWrittenTest = 91;
    static constexpr int kSpokenTest = 92;

    // Seeding comes last and before any test body. A fatal failure in it makes GoogleTest skip the
    // body, so no test runs on half a unit.
    void SetUp() override {
        PlayerTest::SetUp();
        seedUnit();
    }

    // Opens a test of unit 91 on a page (through the resume list, as a continued test would).
    app::QuestionScreen& openAt(int testId, int page) {
        // Must be set before openTest() for the player to start on that page; page 2 of test 91 is
        // written "91_2".
        app::StateManager::setLastDoTestQuestionIndexList(QStringLiteral("%1_%2").arg(testId).arg(page));
        app::QuestionScreen& screen = openTest(testId, kUnit);
        EXPECT_EQ(screen.currentPage(), page);
        return screen;
    }

    template <class Page>
    Page& pageAs(int index) {
        auto* page = dynamic_cast<Page*>(player()->page(index));
        EXPECT_NE(page, nullptr) << index;
        return *page;
    }

    // An answer of test testId as an earlier sitting would have left it.
    static void saveAnswer(int testId, int type, int questionId, const QString& answer) {
        // The update call takes no test id, so the id is set in the shared state first, and it
        // stays set afterwards.
        app::StateManager::testId = testId;
        app::QuestionData::updateQuestionUserAnswer(type, questionId, answer);
    }

    // The stored answer text of a question: its answer row's, or nothing without a row.
    static std::optional<QString> storedAnswer(int questionId) {
        const auto row = answerRow(questionId);
        // No row and a row with an empty text are kept apart: the first means nothing was ever
        // stored, the second is what a redo leaves.
        if (!row) return std::nullopt;
        return row->value("userAnswer").toString();
    }

    static QString recording(int testId, int questionId) {
        return platform::Storage::storagePath(
            QStringLiteral("record/7-12-86-%1-%2-%3.wav").arg(kUnit).arg(testId).arg(questionId));
    }

    // What a page built step by step shows, written as its stored answer would be: the picked number
    // of each row (1004), the place letter each line leads to (1009), the ticked cells (1010).
    QString shownAnswer(int pageIndex) {
        app::QuestionTypeExtend* page = player()->page(pageIndex);
        if (auto* numbering = dynamic_cast<app::QuestionType1004*>(page)) {
            QStringList rows;
            for (int r = 0; r < numbering->AnswerArray.size(); ++r) {
                // Picks are appended rather than overwritten, so two selected buttons in one row
                // would show as "23" and fail the comparison.
                QString picked;
                for (int k = 1; k <= numbering->_data->distracters.size(); ++k)
                    if (auto* button = numbering->numberButton(r, k);
                        button && button->buttonStatus == app::EnumOptionButtonType::SELECTED)
                        picked += QString::number(k);
                rows.append(picked);
            }
            return rows.join('|');
        }
        if (auto* matching = dynamic_cast<app::QuestionType1009*>(page)) {
            QStringList lefts;
            for (int i = 0; i < matching->AnswerArray.size(); ++i) {
                const platform::DisplayObject* line = matching->line(i);
                // A left picture without a line gives an empty field. lineEnd() counts from 0 and
                // the letters from 1, so an end at 0 becomes "A".
                lefts.append(line ? app::QuestionManager::NumtoLetter(lineEnd(*line, i) + 1) : QString());
            }
            return lefts.join('|');
        }
        if (auto* grid = dynamic_cast<app::QuestionType1010*>(page)) {
            QStringList ticked;
            // Walking rows first, then columns, gives the stored order whatever order the cells
            // were tapped in.
            for (int r = 0; r < grid->hangArray.size(); ++r)
                for (int c = 0; c < grid->lieArray.size(); ++c)
                    if (auto* cell = grid->cell(r, c);
                        cell && cell->buttonStatus == app::EnumOptionButtonType::TABLE_SELECTED)
                        ticked.append(QStringLiteral("%1_%2").arg(r).arg(c));
            return ticked.join('|');
        }
        ADD_FAILURE() << "page " << pageIndex << " is not built step by step";
        return {};
    }

    // The right picture (from 0) a matching line from left picture `left` ends at: the line runs from
    // x 250 to x 390, so its box is centred halfway between its two ends.
    static int lineEnd(const platform::DisplayObject& line, int left) {
        // A box does not tell whether its line runs up or down, but its centre and the known left
        // end do. From left 0 to right 1 the line runs from y 115 to y 345 with its centre at 230;
        // 2 * 230 - 115 = 345, and (345 - 115) / 230 = 1. Rounding absorbs small errors in the
        // bounds.
        const QPointF centre = line.bounds().center();
        EXPECT_NEAR(centre.x(), 320, 0.01);
        const double to = 2 * centre.y() - (left * 230 + 115);
        return static_cast<int>(std::lround((to - 115) / 230));
    }

    void tapAll(const std::vector<QString>& names) {
        for (const QString& name : names) tapNamed(name);
    }

private:
    static void seedUnit() {
        const QString from =
            QStringLiteral(ORVANE_FIXTURES_DIR "/types_b/curriculum_12_book_86_exercise_unit_91");
        const QString to = unitDir(kUnit);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The path relative to the source folder is kept, so files in subfolders land in the
            // same subfolders of the unit.
            const QString file = it.next();
            ASSERT_TRUE(platform::Storage::copyFile(file, to + '/' + QDir(from).relativeFilePath(file)));
        }
        const QString mp3 = QStringLiteral(ORVANE_FIXTURES_DIR "/speech/good-morning.mp3");
        for (const char* name : {"numbers", "match", "grid", "prompt", "free"})
            ASSERT_TRUE(
                platform::Storage::copyFile(mp3, to + "/sound/" + QString::fromLatin1(name) + ".mp3"));
        // QImage::save() does not create folders, so this must come before the pictures are
        // written.
        ASSERT_TRUE(platform::Storage::makeDirs(to + "/pic"));
        struct Picture {
            const char* file;
            int width;
            int height;
            unsigned colour;
            const char* mark;
        };
        // The marks on r1 to r3 are the letters of their places, which makes screenshots readable.
        // Sizes differ in shape on purpose of layout checks: 400 by 300 gives the 4 to 3 label
        // width.
        const Picture pictures[] = {
            {"n1.png", 200, 200, 0xE57373, "1"},    {"n2.png", 200, 200, 0x64B5F6, "2"},
            {"n3.png", 200, 200, 0x81C784, "3"},    {"n4.png", 200, 200, 0xFFD54F, "4"},
            {"l1.png", 210, 210, 0xE57373, "L1"},   {"l2.png", 210, 210, 0x64B5F6, "L2"},
            {"l3.png", 210, 210, 0x81C784, "L3"},   {"r1.png", 210, 210, 0xBA68C8, "A"},
            {"r2.png", 210, 210, 0x4DB6AC, "B"},    {"r3.png", 210, 210, 0xFF8A65, "C"},
            {"sun.PNG", 400, 300, 0xFFD54F, "sun"}, {"rain.jpg", 300, 300, 0x90A4AE, "rain"},
            {"cat.png", 400, 300, 0xF4A261, "cat"}, {"big.jpg", 1000, 800, 0x8D6E63, "dog"},
        };
        for (const Picture& p : pictures) {
            QImage image(p.width, p.height, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(p.colour));
            QPainter painter(&image);
            QFont font;
            font.setPixelSize(p.height / 3);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(image.rect(), Qt::AlignCenter, QString::fromLatin1(p.mark));
            // Painting must be finished before the image is saved.
            painter.end();
            ASSERT_TRUE(image.save(to + "/pic/" + QString::fromLatin1(p.file)));
        }
    }
};
