#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "manager/SchoolManager.h"

using namespace app;

namespace {

// "name:type name:type ..." of the members the gateway decoded, in their order.
QString membersOf(const QJsonObject& call) {
    QStringList members;
    for (const QJsonValue& member : call.value("members").toArray())
        members << member.toArray().at(0).toString() + ":" + member.toArray().at(1).toString();
    return members.join(' ');
}

struct Answer {
    QString type;
    QVariantMap data;
    bool hasData = false;
};

}  // namespace

class ServiceManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        QFile package(_packages.filePath("curriculum_12_book_86_exercise_unit_38.zip"));
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write("zip bytes");
        package.close();
        _gatewayArguments = {"--sample", "--packages", _packages.path()};
        ServiceFixture::SetUp();
        for (const QString& type : {ServiceEvent::REGISTER_COMPLETE, ServiceEvent::LOGIN_COMPLETE,
                                    ServiceEvent::GET_STUDENT_COMPLETE, ServiceEvent::DOWNLOAD_COMPLETE,
                                    ServiceEvent::RESET_PASSWORD_COMPLETE,
                                    ServiceEvent::SET_NICKNAME_COMPLETE, ServiceEvent::BIND_CLASS_COMPLETE,
                                    ServiceEvent::SYNCHRONIZE_COMPLETE, ServiceEvent::SYNCHRONIZE_UP_COMPLETE,
                                    ServiceEvent::GET_VERSION_COMPLETE, ServiceEvent::GET_SCHOOL_COMPLETE}) {
            _bus.listen(type, [this](const BusEvent& e) {
                _answers.append({e.type, e.data.toMap(), e.data.isValid()});
            });
        }
        SchoolManager::_schoolList.clear();
    }

    QTemporaryDir _packages;
    BusListeners _bus;
    QList<Answer> _answers;
};

struct OperationCase {
    const char* name;
    std::function<void(int member)> call;
    const char* operation;
    const char* members;
    // What the answer produced: the event on the bus or the shared state.
    std::function<void(const QList<Answer>& answers)> check;
};

class ServiceOperationTest : public ServiceManagerTest,
                             public ::testing::WithParamInterface<OperationCase> {};

TEST_P(ServiceOperationTest, SendsItsRecordAndDeliversTheAnswer) {
    const OperationCase& c = GetParam();
    const int member = memberId("student01", "orvane01");
    ASSERT_GT(member, 0);
    _answers.clear();
    _log.clear();

    c.call(member);
    ASSERT_TRUE(settle());

    const QJsonObject call = lastCall();
    EXPECT_EQ(call.value("operation").toString(), c.operation);
    EXPECT_EQ(membersOf(call), c.members);
    c.check(_answers);
    for (const QString& line : _log) {
        EXPECT_FALSE(line.contains("orvane01")) << line.toStdString();
        EXPECT_FALSE(line.contains("newpass1")) << line.toStdString();
    }
}

namespace {

void expectOne(const QList<Answer>& answers, const QString& type,
               const std::function<void(const QVariantMap&)>& more) {
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].type, type);
    EXPECT_TRUE(ServiceManager::isSuccess(answers[0].data))
        << answers[0].data.value("err_msg").toString().toStdString();
    more(answers[0].data.value("results").toMap());
}

const OperationCase kOperations[] = {
    {"getVersion", [](int) { ServiceManager::getVersion("android", "1.0.0"); }, "Orvane.get_version",
     "type:string version_id:string applicationId:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "getVersionComplete",
                   [](const QVariantMap& r) { EXPECT_EQ(r.value("need_update"), "N"); });
     }},
    // A time in seconds lies outside the 29-bit integers and travels as a double.
    {"synchronize", [](int m) { ServiceManager::synchronize(m, 1700000000); }, "Orvane.synchronize",
     "memberId:integer syncTime:double applicationId:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "synchronizeComplete", [](const QVariantMap& r) {
             EXPECT_TRUE(r.contains("sentence_log"));
             EXPECT_TRUE(r.contains("student"));
         });
     }},
    {"synchronizeUp",
     [](int m) {
         ServiceManager::synchronizeUp(m, {{"courseLog", QVariantList()},
                                           {"courseLogDay", QVariantList()},
                                           {"sentenceLog", QVariantList()},
                                           {"unitLog", QVariantList()}});
     },
     "Orvane.synchronize_up", "memberId:integer data:object applicationId:integer syncTime:double",
     [](const QList<Answer>& a) {
         expectOne(a, "synchronizeUpComplete",
                   [](const QVariantMap& r) { EXPECT_GT(r.value("syncTime").toLongLong(), 0); });
     }},
    {"bindClass", [](int m) { ServiceManager::bindClass(m, 88888888); }, "Orvane.bind_class",
     "memberId:integer classId:integer applicationId:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "bindClassComplete",
                   [](const QVariantMap& r) { EXPECT_EQ(r.value("className"), "三年级(2)班"); });
     }},
    {"setNickname", [](int m) { ServiceManager::setNickname(m, "小刚"); }, "Orvane.set_nickname",
     "memberId:integer nickname:string",
     [](const QList<Answer>& a) {
         expectOne(a, "resetNicknameComplete",
                   [](const QVariantMap& r) { EXPECT_EQ(r.value("nickname"), "小刚"); });
     }},
    // The service checks the old password, so success shows which member carries which.
    {"resetPassword", [](int m) { ServiceManager::resetPassword(m, "orvane01", "newpass1"); },
     "Orvane.reset_password", "memberId:integer password:string oldpassword:string",
     [](const QList<Answer>& a) { expectOne(a, "resetPasswordComplete", [](const QVariantMap&) {}); }},
    {"register", [](int) { ServiceManager::register_("pupil123", "newpass1"); }, "Orvane.register",
     "name:string password:string applicationId:integer type:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "registerComplete", [](const QVariantMap& r) {
             EXPECT_EQ(r.value("name"), "pupil123");
             EXPECT_GT(r.value("id").toInt(), 0);
         });
     }},
    {"login", [](int) { ServiceManager::login("student01", "orvane01"); }, "Orvane.login",
     "name:string password:string applicationId:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "loginComplete", [](const QVariantMap& r) {
             EXPECT_EQ(r.value("name"), "student01");
             EXPECT_TRUE(r.contains("updated"));
         });
     }},
    {"getStudent", [](int m) { ServiceManager::getStudent(m); }, "Orvane.get_student", "memberId:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "getStudentCoplete",
                   [](const QVariantMap& r) { EXPECT_EQ(r.value("nickname"), "小明"); });
     }},
    {"download", [](int m) { ServiceManager::download(m, 38); }, "Orvane.download",
     "memberId:integer unitId:integer applicationId:integer packageSource:integer",
     [](const QList<Answer>& a) {
         expectOne(a, "downloadComplete", [](const QVariantMap& r) {
             EXPECT_TRUE(r.value("url").toString().endsWith("curriculum_12_book_86_exercise_unit_38.zip"));
         });
     }},
    {"getSchool", [](int) { ServiceManager::getSchool(2, 33, 0); }, "Orvane.get_school",
     "type:integer provinceId:integer cityId:integer countyId:integer",
     [](const QList<Answer>& a) {
         ASSERT_EQ(a.size(), 1);
         EXPECT_EQ(a[0].type, "getSchoolComplete");
         EXPECT_FALSE(a[0].hasData);
         ASSERT_EQ(SchoolManager::_schoolList.size(), 4);
         EXPECT_EQ(SchoolManager::_schoolList[0].name, "东城区第一实验小学");
         EXPECT_EQ(SchoolManager::_schoolList[0].provinceId, 2);
         EXPECT_EQ(SchoolManager::_schoolList[0].cityId, 33);
         EXPECT_GT(SchoolManager::_schoolList[0].id, 0);
     }},
    {"getSchoolAuto", [](int) { ServiceManager::getSchoolAuto("外国语"); }, "Orvane.get_school_auto",
     "type:integer name:string",
     [](const QList<Answer>& a) {
         ASSERT_EQ(a.size(), 1);
         EXPECT_EQ(a[0].type, "getSchoolComplete");
         ASSERT_EQ(SchoolManager::_schoolList.size(), 2);
         EXPECT_EQ(SchoolManager::_schoolList[1].name, "南山区外国语实验小学");
     }},
    {"SetUserSchoolInfo",
     [](int m) {
         SchoolManager::_schoolList = {CityArea{}};
         ServiceManager::SetUserSchoolInfo(m, 2, 33, 0, 1, "北京市东城区第一实验小学");
     },
     "Orvane.set_school_info",
     "id:integer provinceId:integer cityId:integer countyId:integer schoolId:integer schoolName:string "
     "applicationId:integer",
     [](const QList<Answer>& a) {
         EXPECT_TRUE(a.isEmpty());
         EXPECT_TRUE(SchoolManager::_schoolList.isEmpty());
         EXPECT_EQ(StateManager::schoolId(), 1);
         EXPECT_EQ(StateManager::schoolName(), "东城区第一实验小学");
     }},
    {"SetClassInfo", [](int m) { ServiceManager::SetClassInfo(m, 3, 2, "三年级(2)班"); }, "Orvane.set_class",
     "memberId:integer gradeId:integer classNo:integer className:string applicationId:integer",
     [](const QList<Answer>& a) {
         EXPECT_TRUE(a.isEmpty());
         EXPECT_EQ(StateManager::classId, 2);
         EXPECT_EQ(StateManager::className, "三年级(2)班");
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Live, ServiceOperationTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceManagerTest, RegisterSendsTypeOneInBothEditionsAndSchoolQueriesTheEditionsType) {
    for (Edition edition : {Edition::Primary, Edition::Senior}) {
        UiManager::setEdition(edition);
        ServiceManager::register_(edition == Edition::Primary ? "pupilone" : "pupiltwo", "secret12");
        ASSERT_TRUE(settle());
        EXPECT_EQ(lastCall().value("argument").toObject().value("type").toInt(), 1);
        ServiceManager::getSchoolAuto("小学");
        ASSERT_TRUE(settle());
        EXPECT_EQ(lastCall().value("argument").toObject().value("type").toInt(),
                  edition == Edition::Primary ? 1 : 3);
    }
}

TEST_F(ServiceManagerTest, OfflineChecksShowTheNetworkPopupAndSendNothing) {
    const std::function<void()> checked[] = {
        [] { ServiceManager::register_("pupil123", "secret12"); },
        [] { ServiceManager::login("student01", "orvane01"); },
        [] { ServiceManager::getSchool(2, 33, 0); },
        [] { ServiceManager::getSchoolAuto("外国语"); },
        [] { ServiceManager::SetUserSchoolInfo(10001, 2, 1001, 0, 1, "x"); },
        [] { ServiceManager::SetClassInfo(10001, 3, 2, "x"); },
    };
    platform::NetworkState::setForcedOffline(true);
    for (const auto& call : checked) {
        _log.clear();
        call();
        EXPECT_EQ(popups(), QStringList{"请打开网络连接！"});
    }
    EXPECT_EQ(ServiceManager::openCallCount(), 0);
    EXPECT_TRUE(_gateway->calls().isEmpty());
}

TEST_F(ServiceManagerTest, WaitingPopupsShowTheirTexts) {
    ServiceManager::login("student01", "orvane01");
    ServiceManager::register_("pupil777", "secret12");
    ServiceManager::getSchool(2, 33, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(popups(), (QStringList{"登陆中...", "注册中...", "正在查询..."}));
}

TEST_F(ServiceManagerTest, AFailedSchoolQueryKeepsTheListAndSendsNothing) {
    SchoolManager::_schoolList = {CityArea{.id = 7, .name = "kept"}};
    ASSERT_TRUE(
        _gateway->scriptFault({{"operation", "Orvane.get_school"}, {"kind", "err_no"}, {"err_no", 3}}));
    ServiceManager::getSchool(2, 33, 0);
    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.get_school_auto"}, {"kind", "fault"}}));
    ServiceManager::getSchoolAuto("外国语");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(_answers.isEmpty());
    ASSERT_EQ(SchoolManager::_schoolList.size(), 1);
    EXPECT_EQ(SchoolManager::_schoolList[0].name, "kept");
}

TEST_F(ServiceManagerTest, ASchoolSearchAnsweredWithoutValuesEmptiesTheList) {
    SchoolManager::_schoolList = {CityArea{.id = 7, .name = "old"}};
    ASSERT_TRUE(
        _gateway->scriptFault({{"operation", "Orvane.get_school_auto"}, {"kind", "err_no"}, {"err_no", 0}}));
    ServiceManager::getSchoolAuto("外国语");
    ASSERT_TRUE(settle());
    ASSERT_EQ(_answers.size(), 1);
    EXPECT_EQ(_answers[0].type, "getSchoolComplete");
    EXPECT_TRUE(SchoolManager::_schoolList.isEmpty());
}

TEST_F(ServiceManagerTest, AFaultSendsNoEvent) {
    ASSERT_TRUE(
        _gateway->scriptFault({{"operation", "Orvane.login"}, {"kind", "fault"}, {"message", "down"}}));
    ServiceManager::login("student01", "orvane01");
    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.get_student"}, {"kind", "http500"}}));
    ServiceManager::getStudent(10001);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(_answers.isEmpty());
}

TEST_F(ServiceManagerTest, TheWaitingGuardClosesTheCallThePupilWaitsOnAndItsAnswerIsDropped) {
    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.login"}, {"kind", "delay"}, {"delay_ms", 300}}));
    ServiceManager::login("student01", "orvane01");
    // The version check and the synchronisation answer on their own; they leave the login in the slot.
    ServiceManager::getVersion("android", "1.0.0");
    const auto sync = ServiceManager::synchronize(10001, 0);
    ASSERT_TRUE(pumpUntil([&] { return ServiceManager::openCallCount() == 1; }));
    EXPECT_FALSE(ServiceManager::isOpen(sync));
    ASSERT_TRUE(ServiceManager::hasOpenCall());

    ServiceManager::closeOpenCall();
    EXPECT_FALSE(ServiceManager::hasOpenCall());
    EXPECT_EQ(ServiceManager::openCallCount(), 0);
    // Long enough for the delayed answer to have come back to an open call.
    pumpUntil([] { return false; }, 600);
    for (const Answer& answer : _answers) EXPECT_NE(answer.type, "loginComplete");
}

TEST_F(ServiceManagerTest, EachAnswerClosesOnlyItsOwnCall) {
    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.get_student"}, {"kind", "no_answer"}}));
    const auto hung = ServiceManager::getStudent(10001);
    const auto quick = ServiceManager::bindClass(10001, 88888888);
    ASSERT_TRUE(pumpUntil([&] { return !ServiceManager::isOpen(quick); }));
    EXPECT_TRUE(ServiceManager::isOpen(hung));
    // The slot held the newer call, which has answered; the older one stays open on its own.
    EXPECT_FALSE(ServiceManager::hasOpenCall());
    ServiceManager::closeCall(hung);
    EXPECT_EQ(ServiceManager::openCallCount(), 0);
}

TEST(ServiceManagerAnswerTest, SuccessIsErrNoZeroAsANumberOrAText) {
    const struct {
        QVariantMap answer;
        bool success;
    } cases[] = {
        {{{"err_no", 0}}, true},
        {{{"err_no", 0.0}}, true},
        {{{"err_no", "0"}}, true},
        {{{"err_no", 1}}, false},
        {{{"err_no", "1"}}, false},
        {{{"err_no", ""}}, false},
        {{{"err_no", false}}, false},
        {{{"err_no", QVariant::fromValue(nullptr)}}, false},
        {{{"err_msg", "no err_no"}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceManager::isSuccess(c.answer), c.success) << c.answer.firstKey().toStdString();
    EXPECT_FALSE(ServiceManager::isSuccess(QVariant()));
}

TEST(ServiceManagerAddressTest, TheGatewayAddressCarriesItsScheme) {
    const QString saved = ServiceManager::gatewayHost();
    ServiceManager::setGatewayHost("https://service.example.com");
    EXPECT_EQ(ServiceManager::GATEWAY(), "https://service.example.com/afm/gateway");
    ServiceManager::setGatewayHost("http://127.0.0.1:9000/afm/gateway");
    EXPECT_EQ(ServiceManager::GATEWAY(), "http://127.0.0.1:9000/afm/gateway");
    ServiceManager::setGatewayHost(saved);
}
