#include "compat/tls_session.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTest>

namespace {

const int longer_than_the_test = 100000; // milliseconds

QNetworkRequest requestTo(const char* url, const QByteArray& ticket = QByteArray())
{
    QNetworkRequest request((QUrl(QString::fromLatin1(url))));
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setSessionTicket(ticket);
    request.setSslConfiguration(ssl);
    return request;
}

const char* const service_url = "https://service.example/api";

/// A reply that has ended, without a network. No certificate came with it.
class Reply : public QNetworkReply
{
public:
    Reply(const QNetworkRequest& request, const QByteArray& ticket)
    {
        setRequest(request);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        ssl_.setSessionTicket(ticket);
    }
    Reply(const QNetworkRequest& request, NetworkError error)
    {
        setRequest(request);
        setError(error, QLatin1String("failed"));
    }

    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    void sslConfigurationImplementation(QSslConfiguration& ssl) const override { ssl = ssl_; }

private:
    QSslConfiguration ssl_;
};

/// What \a session offers to the service at \a url.
QByteArray offeredTo(const TlsSession& session, const char* url = service_url)
{
    QNetworkRequest request = requestTo(url);
    session.offer(&request);
    return request.sslConfiguration().sessionTicket();
}

/// The service answers a request without a session.
void answer(TlsSession* session, const QByteArray& ticket)
{
    session->take(Reply(requestTo(service_url), ticket));
}

/// The service answers a request that offered one.
void answerToOffer(TlsSession* session, const QByteArray& ticket)
{
    session->take(Reply(requestTo(service_url, "offered"), ticket));
}

void breakOff(TlsSession* session)
{
    session->take(Reply(requestTo(service_url, "offered"), QNetworkReply::RemoteHostClosedError));
}

} // namespace

/// Which session is offered to whom, and how long none is.
class TestTlsSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingIsOfferedAtFirst();
    void theLatestSessionIsOffered();
    void whoIsTheSameService_data();
    void whoIsTheSameService();
    void isResumedByAnOfferedSession();
    void failures_data();
    void failures();
    void failureOfARequestThatOfferedNothing();
    void noSessionIsTakenInThePause();
    void thePauseEnds();
    void thePauseIsTwiceAsLongTheSecondTime();
    void thePauseIsLongerEachTime();
    void anAnsweredOfferEndsThePause();
};

void TestTlsSession::nothingIsOfferedAtFirst()
{
    const TlsSession session;
    QNetworkRequest request = requestTo(service_url);
    QVERIFY(request.sslConfiguration().testSslOption(QSsl::SslOptionDisableSessionPersistence));
    session.offer(&request);
    QVERIFY(!request.sslConfiguration().testSslOption(QSsl::SslOptionDisableSessionPersistence));
    QVERIFY(request.sslConfiguration().sessionTicket().isEmpty());
    QVERIFY(!session.isResumed());
}

void TestTlsSession::theLatestSessionIsOffered()
{
    TlsSession session;
    answer(&session, "first");
    QCOMPARE(offeredTo(session), QByteArray("first"));
    answerToOffer(&session, "second");
    QCOMPARE(offeredTo(session), QByteArray("second"));
}

void TestTlsSession::whoIsTheSameService_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("is_same");
    QTest::newRow("the same URL") << QByteArray(service_url) << true;
    QTest::newRow("another path") << QByteArray("https://service.example/other") << true;
    QTest::newRow("a query and a fragment")
        << QByteArray("https://service.example/a?b=c#d") << true;
    QTest::newRow("a user") << QByteArray("https://user:word@service.example/api") << true;
    QTest::newRow("another host") << QByteArray("https://other.example/api") << false;
    QTest::newRow("another port") << QByteArray("https://service.example:444/api") << false;
    QTest::newRow("another scheme") << QByteArray("http://service.example/api") << false;
}

void TestTlsSession::whoIsTheSameService()
{
    QFETCH(QByteArray, url);
    QFETCH(bool, is_same);
    TlsSession session;
    answer(&session, "session");
    QCOMPARE(offeredTo(session, url.constData()), is_same ? QByteArray("session") : QByteArray());
}

void TestTlsSession::isResumedByAnOfferedSession()
{
    TlsSession session;
    answer(&session, "first");
    QVERIFY(!session.isResumed());
    answerToOffer(&session, "second");
    QVERIFY(session.isResumed());
    answer(&session, "third");
    QVERIFY(!session.isResumed());
}

void TestTlsSession::failures_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("is_refusal");
    QTest::newRow("closed by the service") << int(QNetworkReply::RemoteHostClosedError) << true;
    QTest::newRow("handshake failed") << int(QNetworkReply::SslHandshakeFailedError) << true;
    QTest::newRow("anything else") << int(QNetworkReply::UnknownNetworkError) << true;
    QTest::newRow("not reached") << int(QNetworkReply::ConnectionRefusedError) << false;
    QTest::newRow("name not found") << int(QNetworkReply::HostNotFoundError) << false;
    QTest::newRow("took too long") << int(QNetworkReply::OperationCanceledError) << false;
}

void TestTlsSession::failures()
{
    QFETCH(int, error);
    QFETCH(bool, is_refusal);
    TlsSession session(longer_than_the_test);
    answer(&session, "kept");
    session.take(
        Reply(requestTo(service_url, "offered"), static_cast<QNetworkReply::NetworkError>(error)));
    QCOMPARE(offeredTo(session), is_refusal ? QByteArray() : QByteArray("kept"));
}

void TestTlsSession::failureOfARequestThatOfferedNothing()
{
    TlsSession session(longer_than_the_test);
    answer(&session, "kept");
    session.take(Reply(requestTo(service_url), QNetworkReply::RemoteHostClosedError));
    QCOMPARE(offeredTo(session), QByteArray("kept"));
    answer(&session, "next");
    QCOMPARE(offeredTo(session), QByteArray("next"));
}

void TestTlsSession::noSessionIsTakenInThePause()
{
    TlsSession session(longer_than_the_test);
    answer(&session, "first");
    breakOff(&session);
    answer(&session, "second");
    QCOMPARE(offeredTo(session), QByteArray());
    QVERIFY(!session.isResumed());
}

void TestTlsSession::thePauseEnds()
{
    const int pause = 200;
    TlsSession session(pause);
    breakOff(&session);
    QTest::qSleep(pause + 50); // one of twice the length would not be over
    answer(&session, "session");
    QCOMPARE(offeredTo(session), QByteArray("session"));
}

void TestTlsSession::thePauseIsTwiceAsLongTheSecondTime()
{
    const int pause = 200;
    QElapsedTimer timer;
    QByteArray offered;
    do {
        TlsSession session(pause);
        timer.start();
        breakOff(&session);
        breakOff(&session);
        QTest::qSleep(pause + 50);
        answer(&session, "session");
        offered = offeredTo(session);
    } while (timer.hasExpired(2 * pause - 1)); // the machine is busy: that says nothing
    QCOMPARE(offered, QByteArray());
}

void TestTlsSession::thePauseIsLongerEachTime()
{
    TlsSession session(1);
    for (int i = 0; i < 100; ++i)
        breakOff(&session); // 1 ms doubled 13 times is 8 s
    QTest::qSleep(50);
    answer(&session, "session");
    QCOMPARE(offeredTo(session), QByteArray());
}

void TestTlsSession::anAnsweredOfferEndsThePause()
{
    TlsSession session(longer_than_the_test);
    breakOff(&session);
    answerToOffer(&session, "session"); // sent before the break
    QCOMPARE(offeredTo(session), QByteArray("session"));
    QVERIFY(session.isResumed());
}

QTEST_GUILESS_MAIN(TestTlsSession)
#include "tst_tls_session.moc"
