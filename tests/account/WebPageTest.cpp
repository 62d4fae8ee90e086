// The two web pages: the stand-in view below the header, its page text, and the back area.
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/native/WebView.h"
#include "platform/native/desktop/DesktopWebView.h"

#include "AccountFixture.h"
#include "controller/AndroidBackKey.h"
#include "manager/WebConfig.h"
#include "view/ClassStatementScreen.h"
#include "view/PolicyScreen.h"

using app::ScreenManager;

namespace {

// Serves one fixed page to every request on loopback.
class PageServer final {
public:
    explicit PageServer(QByteArray page) : _page(std::move(page)) {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    _paths << QString::fromLatin1(request.split(' ').value(1));
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(_page.size()) + "\r\nConnection: close\r\n\r\n" + _page);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/pages/").arg(_server.serverPort()); }
    QStringList paths() const { return _paths; }

private:
    QTcpServer _server;
    QByteArray _page;
    QStringList _paths;
};

class WebPageTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        _base = app::WebConfig::webBaseUrl();
        app::WebConfig::setWebBaseUrl(_server.base());
    }
    void TearDown() override {
        app::WebConfig::setWebBaseUrl(_base);
        AccountTest::TearDown();
    }
    platform::WebView* view() {
        if (auto* page = dynamic_cast<app::PolicyScreen*>(app::ScreenManager::navigator()->activeScreen()))
            return page->webPage().view();
        if (auto* page =
                dynamic_cast<app::ClassStatementScreen*>(app::ScreenManager::navigator()->activeScreen()))
            return page->webPage().view();
        return nullptr;
    }
    int overlayViews() const {
        int n = 0;
        for (int i = 0; i < _app->stage().overlay()->numChildren(); ++i)
            n += _app->stage().overlay()->childAt(i)->name() == "webView";
        return n;
    }

    PageServer _server{
        "<html><body><h1>服务协议</h1><p>第一条 <b>用户</b>须知。</p><script>x=1</script></body></html>"};
    QString _base;
};

TEST_F(WebPageTest, TheAgreementLoadsBelowTheHeaderAndShowsThePagesText) {
    go(ScreenManager::REGISTER_SCREEN);
    go(ScreenManager::POLICY_SCREEN);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->viewPort(), QRect(0, 117, app::UiManager::enabledWidth, app::UiManager::enabledHeight));
    EXPECT_EQ(view()->location(), _server.base() + "policy.html");
    pumpUntil([this] { return view() && !view()->isLoading(); });
    EXPECT_EQ(_server.paths(), QStringList{"/pages/policy.html"});
    EXPECT_TRUE(view()->shownText().contains(QStringLiteral("第一条 用户须知。")))
        << view()->shownText().toStdString();
    EXPECT_EQ(app::StateManager::currentScreen.value_or(""), ScreenManager::REGISTER_SCREEN);
}

TEST_F(WebPageTest, AnUnreachablePageShowsItsAddress) {
    app::WebConfig::setWebBaseUrl(QStringLiteral("http://127.0.0.1:1/none"));
    go(ScreenManager::POLICY_SCREEN);
    pumpUntil([this] { return view() && !view()->isLoading(); });
    EXPECT_EQ(view()->shownText(), QStringLiteral("http://127.0.0.1:1/none/policy.html"));
}

TEST_F(WebPageTest, TouchingTheBackAreaAndDraggingAwayStillReturns) {
    go(ScreenManager::REGISTER_SCREEN);
    go(ScreenManager::POLICY_SCREEN);
    EXPECT_EQ(overlayViews(), 1);
    const QPointF from = _app->find("backButton")->getBounds(nullptr).center();
    _app->stage().injectTouch(platform::TouchPhase::Began, from);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::REGISTER_SCREEN);
    _app->stage().injectTouch(platform::TouchPhase::Moved, from + QPointF(100, 300));
    _app->stage().injectTouch(platform::TouchPhase::Ended, from + QPointF(100, 300));
    EXPECT_EQ(overlayViews(), 1);  // no tap: the view stays until the page goes
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
    EXPECT_EQ(overlayViews(), 0);
}

TEST_F(WebPageTest, ATapOnTheBackAreaClosesTheViewAtOnce) {
    go(ScreenManager::CLASS_SCREEN);
    go(ScreenManager::CLASS_STATEMENT_SCREEN);
    EXPECT_EQ(view()->location(), _server.base() + "joinclass.html");
    tapOn("backButton");
    EXPECT_EQ(overlayViews(), 0);
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::CLASS_SCREEN);
}

TEST_F(WebPageTest, TheBackKeyOnTheAgreementLeadsToTheScreenBeforeTheForm) {
    go(ScreenManager::REGISTER_SCREEN);
    go(ScreenManager::POLICY_SCREEN);
    app::AndroidBackKey::instance().startBack(2000);
    _app->pressBack();
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    EXPECT_EQ(overlayViews(), 0);
}

TEST(PageText, KeepsTheTextAndDropsScriptsAndTags) {
    EXPECT_EQ(
        platform::DesktopWebView::pageText("<p>a <i>b</i></p><script>alert(1)</script><style>p{}</style>"),
        QStringLiteral("a b"));
}

}  // namespace

namespace {

// Without a web base address neither page guesses one: each says so instead of opening a view.
TEST_F(WebPageTest, WithoutABaseAddressThePagesSaySoAndOpenNoView) {
    app::WebConfig::setWebBaseUrl(QString());
    EXPECT_TRUE(app::WebConfig::policyUrl().isEmpty());
    for (const QString& id : {ScreenManager::POLICY_SCREEN, ScreenManager::CLASS_STATEMENT_SCREEN}) {
        go(id);
        EXPECT_EQ(view(), nullptr) << id.toStdString();
        EXPECT_EQ(overlayViews(), 0) << id.toStdString();
        EXPECT_TRUE(_app->showsText(app::WebPage::UNSET)) << id.toStdString();
    }
    EXPECT_TRUE(_server.paths().isEmpty());
}

}  // namespace
