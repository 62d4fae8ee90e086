#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkState.h"
#include "platform/ui/Button.h"

#include "display/Printers.h"
#include "manager/PopupManager.h"
#include "manager/UiManager.h"
#include "support/AppHarness.h"
#include "view/element/Popup.h"
#include "view/element/ProgressBar.h"

// Stands in for the remote service: records what the popups send and keeps calls open until a test
// answers them.
struct FakeRemote {
    struct PasswordCall {
        int studentId;
        QString oldPassword;
        QString newPassword;
    };

    app::PopupManager::Remote remote() {
        app::PopupManager::Remote r;
        r.hasOpenCall = [this] { return guardedCall != 0 && open.count(guardedCall) > 0; };
        r.closeOpenCall = [this] {
            ++closedByGuard;
            open.erase(guardedCall);
            guardedCall = 0;
        };
        r.resetPassword = [this](int studentId, const QString& oldPassword, const QString& newPassword) {
            passwordCalls.push_back({studentId, oldPassword, newPassword});
            return send();
        };
        r.isOpen = [this](std::uint64_t call) { return open.count(call) > 0; };
        r.setUserSchoolInfo = [this](int studentId, int provinceId, int cityId, int countyId, int schoolId,
                                     const QString& schoolName) {
            schoolCalls << QVariantList{studentId, provinceId, cityId, countyId, schoolId, schoolName};
        };
        r.setClassInfo = [this](int studentId, int gradeId, int classNo, const QString& className) {
            classCalls << QVariantList{studentId, gradeId, classNo, className};
        };
        return r;
    }

    // A call the waiting guard watches, as a login or a school query is.
    std::uint64_t send() {
        guardedCall = next++;
        open.insert(guardedCall);
        return guardedCall;
    }
    void finish(std::uint64_t call) {
        open.erase(call);
        if (guardedCall == call) guardedCall = 0;
    }

    std::set<std::uint64_t> open;
    std::uint64_t guardedCall = 0;
    std::uint64_t next = 1;
    int closedByGuard = 0;
    std::vector<PasswordCall> passwordCalls;
    QList<QVariantList> schoolCalls;
    QList<QVariantList> classCalls;
};

// The real app booted headless, its popups answered by a FakeRemote, the log kept.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setLogSink([this](const QString& line) { _log << line; });
        app::UiManager::setEdition(app::Edition::Primary);
        _app = std::make_unique<testing_support::AppHarness>();
        app::PopupManager::remote() = _remote.remote();
        _app->advance(1100);  // past the launch image
    }

    void TearDown() override {
        app::PopupManager::remote() = app::PopupManager::serviceRemote();
        _app.reset();
        platform::NetworkState::setForcedOffline(false);
        app::UiManager::setEdition(app::Edition::Primary);
        platform::setLogSink(nullptr);
    }

    platform::Sprite* layer() const { return app::PopupManager::layer(); }

    // The popups on the layer, bottom to top; none while the layer is hidden.
    QList<app::Popup*> popups() const {
        QList<app::Popup*> out;
        if (!layer() || !layer()->visible()) return out;
        for (int i = 0; i < layer()->numChildren(); ++i)
            if (auto* popup = dynamic_cast<app::Popup*>(layer()->childAt(i))) out << popup;
        return out;
    }
    app::Popup* top() const {
        const auto all = popups();
        return all.isEmpty() ? nullptr : all.back();
    }

    QStringList buttonLabels(const app::Popup* popup) const {
        QStringList labels;
        for (const platform::Button* button : popup->buttons()) labels << button->label();
        return labels;
    }

    // Taps the centre of a button of the top popup, as a finger does.
    void tapButton(const QString& label) {
        app::Popup* popup = top();
        ASSERT_NE(popup, nullptr) << "no popup for " << label.toStdString();
        platform::Button* button = popup->buttonLabelled(label);
        ASSERT_NE(button, nullptr) << "no button " << label.toStdString();
        _app->touchAtStage(button->getBounds(nullptr).center());
        QCoreApplication::processEvents();
    }

    QStringList logged(const QString& prefix) const {
        QStringList out;
        for (const QString& line : _log)
            if (line.startsWith(prefix)) out << line.mid(prefix.size());
        return out;
    }
    // The screens asked for, in order; the tab bar asking again for the screen just shown adds none.
    QStringList screensOpened() const {
        QStringList out;
        for (const QString& id : logged("gotoScreen:"))
            if (out.isEmpty() || out.last() != id) out << id;
        return out;
    }
    bool logContains(const QString& part) const {
        for (const QString& line : _log)
            if (line.contains(part)) return true;
        return false;
    }

    std::unique_ptr<testing_support::AppHarness> _app;
    FakeRemote _remote;
    QStringList _log;
};
