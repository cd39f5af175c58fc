#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Uploads/StorageUploadSession.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// The independent oracle: OpenSSL's command line over exactly the given string.
QString opensslSignature(const QString& stringToSign, const QString& secret)
{
    // Runs through sh so the HMAC output can be piped into base64. The key reaches OpenSSL only
    // through the KEY environment variable, which the child takes in when it starts. This is why
    // the parameter is marked unused here.
    QProcess openssl;
    openssl.start(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("openssl dgst -sha1 -hmac \"$KEY\" -binary | base64") });
    Q_UNUSED(secret)
    openssl.waitForStarted();
    openssl.write(stringToSign.toUtf8());
    openssl.closeWriteChannel();
    openssl.waitForFinished();
    // trimmed() drops the newline base64 ends its output with, so the value compares directly with
    // a bare signature.
    return QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
}

QString oracle(const QString& stringToSign, const QString& secret)
{
    // KEY must be set before the process starts, and it is removed afterwards so it does not stay
    // in this process's environment for other tests.
    qputenv("KEY", secret.toUtf8());
    const QString result = opensslSignature(stringToSign, secret);
    qunsetenv("KEY");
    return result;
}

class StorageUploadTest : public Moxary::Testing::StandinTest
{
protected:
    std::unique_ptr<StorageUploadSession> makeSession(int timeoutMilliseconds = 20'000)
    {
        StorageUploadSession::Configuration configuration;
        const QUrl storage(server.origin() + QStringLiteral("/storage/"));
        configuration.storageURL = [storage] { return storage; };
        configuration.requestTimeoutMilliseconds = timeoutMilliseconds;
        configuration.now
            = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7), QTimeZone::utc()); };
        return std::make_unique<StorageUploadSession>(configuration);
    }

    // Uploads the fixed body "bytes" and blocks until the completion runs. If it never runs, the
    // expectation fails and a default Outcome is returned.
    StorageUploadSession::Outcome upload(StorageUploadSession& session, const QString& key,
        const QString& extension, const S3Credentials& credentials)
    {
        std::optional<StorageUploadSession::Outcome> outcome;
        session.signedUploadRequest(QByteArray("bytes"), key, extension, credentials, nullptr,
            [&](const StorageUploadSession::Outcome& value) { outcome = value; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(StorageUploadSession::Outcome {});
    }

    S3Credentials credentials { QStringLiteral("AKIAEXAMPLE"),
        QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"), std::nullopt, std::nullopt };
};

} // namespace

TEST(StorageSignature, MatchesThePublishedExampleAndTheOracle)
{
    // The object PUT example of S3's signature version 2 documentation.
    const QString published = QStringLiteral(
        "PUT\n\nimage/jpeg\nTue, 27 Mar 2007 21:15:45 +0000\n/johnsmith/photos/puppy.jpg");
    // The bucket and key are joined into the resource "/johnsmith/photos/puppy.jpg". An absent
    // token adds no header line.
    EXPECT_EQ(StorageUploadSession::stringToSign(QStringLiteral("image/jpeg"),
                  QStringLiteral("Tue, 27 Mar 2007 21:15:45 +0000"), std::nullopt,
                  QStringLiteral("johnsmith"), QStringLiteral("/photos/puppy.jpg")),
        published);
    const QString secret = QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY");
    EXPECT_EQ(StorageUploadSession::signature(published, secret),
        QStringLiteral("MyyxeRY7whkBe+bq8fHCL/2kKUg="));

    // With no content type and a token, the result is PUT, an empty MD5 line, an empty type line,
    // the date, then the token as a canonical amz header before the resource under the bucket.
    const QString withToken = StorageUploadSession::stringToSign({}, QStringLiteral("d"),
        QStringLiteral("tok"), QStringLiteral("moxary"), QStringLiteral("/k.webp"));
    EXPECT_EQ(withToken, QStringLiteral("PUT\n\n\nd\nx-amz-security-token:tok\n/moxary/k.webp"));
    EXPECT_EQ(StorageUploadSession::signature(withToken, secret), oracle(withToken, secret));

    // A non-ASCII resource gives no signature at all, rather than a signature over some encoding
    // of it.
    EXPECT_FALSE(StorageUploadSession::signature(QStringLiteral("PUT\n/moxary/caf\u00e9"), secret));
}

// With a German default locale, the day and month names must still be English. The +01:00 time
// 10:05:07 must be shifted to 09:05:07 GMT.
TEST(StorageSignature, DateIsEnglishGMTWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime date(QDate(2026, 12, 15), QTime(10, 5, 7), QTimeZone(3600));
    EXPECT_EQ(
        StorageUploadSession::storageDate(date), QStringLiteral("Tue, 15 Dec 2026 09:05:07 GMT"));
    // Restores the default locale so later tests are not affected. The EXPECT above does not
    // return early, so this always runs.
    QLocale::setDefault(previous);
}

TEST_F(StorageUploadTest, WhatIsSentIsWhatWasSigned)
{
    auto session = makeSession();
    // Four cases. An upper-case extension still maps to image/png. jpeg and webp send an empty
    // Content-Type. A key with a space and a plus tests percent-encoding of the path.
    const struct
    {
        QString key;
        QString extension;
        std::optional<QString> token;
        QByteArray expectedType;
    } cases[] = {
        { QStringLiteral("shot.PNG"), QStringLiteral("PNG"), std::nullopt, "image/png" },
        { QStringLiteral("photo.jpeg"), QStringLiteral("jpeg"), QStringLiteral("tok=="), "" },
        { QStringLiteral("anim.webp"), QStringLiteral("webp"), std::nullopt, "" },
        { QStringLiteral("a b+c.svg"), QStringLiteral("svg"), QStringLiteral("t"),
            "image/svg+xml" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key.toStdString());
        // Clearing the log for each case makes the single logged request belong to this case.
        server.clearRequestLog();
        S3Credentials withToken = credentials;
        withToken.sessionToken = entry.token;
        const auto outcome = upload(*session, entry.key, entry.extension, withToken);
        EXPECT_FALSE(outcome.failure.has_value());
        const auto log = server.requestLog();
        ASSERT_EQ(log.size(), 1);
        const auto& sent = log.front();

        // Rebuilt only from what the server received.
        EXPECT_EQ(sent.header("Content-Type"), entry.expectedType);
        EXPECT_EQ(sent.header("Date"), "Tue, 15 Dec 2026 09:05:07 GMT");
        EXPECT_EQ(sent.hasHeader("x-amz-security-token"), entry.token.has_value());
        // The app's own token header must never be sent to storage.
        EXPECT_FALSE(sent.hasHeader("Moxary-Token"));
        // Rebuilt independently of the session's own stringToSign, so an error shared by the
        // builder and the signer cannot cancel out.
        QString toSign = QStringLiteral("PUT\n\n")
            + QString::fromLatin1(sent.header("Content-Type")) + QLatin1Char('\n')
            + QString::fromLatin1(sent.header("Date"));
        if (sent.hasHeader("x-amz-security-token"))
            toSign += QStringLiteral("\nx-amz-security-token:")
                + QString::fromUtf8(sent.header("x-amz-security-token"));
        // The received path is percent-decoded, so a key such as "a b+c.svg" is signed in its
        // decoded form under the bucket.
        toSign += QStringLiteral("\n/moxary") + QUrl::fromPercentEncoding(sent.path.toUtf8());
        EXPECT_EQ(sent.header("Authorization"),
            (QStringLiteral("AWS AKIAEXAMPLE:") + oracle(toSign, credentials.secretAccessKey))
                .toUtf8())
            << toSign.toStdString();
    }
}

TEST_F(StorageUploadTest, RetriesGatewayTimeoutsThreeTimesAndOtherFailuresNever)
{
    auto sink = Moxary::Testing::RecordingLogSink::install();
    auto session = makeSession();
    S3Credentials withToken = credentials;
    withToken.sessionToken = QStringLiteral("security-token-value");

    // Four scripted 504 replies: the first attempt plus three retries all fail, giving four
    // attempts and a final 504.
    server.scriptReply("PUT", QStringLiteral("/storage/k.png"), { 504, {}, {}, 0 }, 4);
    auto outcome = upload(*session, QStringLiteral("k.png"), QStringLiteral("png"), withToken);
    EXPECT_EQ(outcome.attempts, 4);
    EXPECT_EQ(server.requestLog().size(), 4);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(NetworkFailure::responseCode(*outcome.failure), 504);

    server.clearRequestLog();
    const QByteArray echoed
        = "<Error><Code>SignatureDoesNotMatch</Code><StringToSign>PUT\n\nimage/png"
          "</StringToSign></Error>";
    // A 403 is not retried: one attempt. Its body echoes the string to sign, which the log must
    // not repeat.
    server.scriptReply("PUT", QStringLiteral("/storage/k.png"), { 403, echoed, {}, 0 });
    outcome = upload(*session, QStringLiteral("k.png"), QStringLiteral("png"), withToken);
    EXPECT_EQ(outcome.attempts, 1);
    EXPECT_EQ(NetworkFailure::responseCode(*outcome.failure), 403);

    // The failed uploads are logged without credentials or the echoed string to sign.
    const QString logged = sink->texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QLatin1String("Network Request failed")));
    EXPECT_FALSE(logged.contains(QLatin1String("security-token-value")));
    EXPECT_FALSE(logged.contains(QLatin1String("AKIAEXAMPLE:")));
    EXPECT_FALSE(logged.contains(QLatin1String("PUT\n\nimage/png")));
    // The log sinks are shared, so the recording sink is removed to keep it from catching other
    // tests' output.
    Logger::setSinks({});
}

TEST_F(StorageUploadTest, TimedOutUploadIsRetried)
{
    // A 300 ms timeout against a stall scripted for 2000 ms: the first attempt times out, and the
    // retry succeeds as the second attempt.
    auto session = makeSession(300);
    server.scriptReply(
        "PUT", QStringLiteral("/storage/slow.png"), Standin::ScriptedReply::stall(2000));
    const auto outcome
        = upload(*session, QStringLiteral("slow.png"), QStringLiteral("png"), credentials);
    EXPECT_FALSE(outcome.failure.has_value());
    EXPECT_EQ(outcome.attempts, 2);
}

TEST_F(StorageUploadTest, NonASCIIKeyFailsThatUploadOnly)
{
    auto session = makeSession();
    const auto outcome
        = upload(*session, QStringLiteral("caf\u00e9.png"), QStringLiteral("png"), credentials);
    ASSERT_TRUE(outcome.failure.has_value());
    // The key is refused before anything is sent, so the server logs no request.
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// The file overload takes no extension argument. The Content-Type comes out as image/png here, and
// the body must equal the file's bytes.
TEST_F(StorageUploadTest, FileUploadStreamsTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shot.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG file body");
    file.close();
    auto session = makeSession();
    std::optional<StorageUploadSession::Outcome> outcome;
    session->signedUploadRequest(path, QStringLiteral("shot.png"), credentials, nullptr,
        [&](const StorageUploadSession::Outcome& value) { outcome = value; });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->failure.has_value());
    ASSERT_EQ(server.requestLog().size(), 1);
    EXPECT_EQ(server.requestLog().front().body, QByteArray("\x89PNG file body"));
    EXPECT_EQ(server.requestLog().front().header("Content-Type"), "image/png");
}
