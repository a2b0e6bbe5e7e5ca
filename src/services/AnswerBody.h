#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace jardin {

// The body of one answer, taken in as its bytes arrive and held to a size limit. A gzip or
// deflate body is inflated as it comes, so the limit counts what the body becomes, not what
// travelled: a small compressed body that inflates without end stops at the limit too. The buffer
// never grows past the limit.
class AnswerBody {
  public:
    enum class State { Reading, TooLarge, Undecodable };

    // The encodings the client asks for, and so the only ones it decodes.
    static constexpr const char* kAcceptedEncodings = "gzip, deflate";

    // `contentEncoding`: the answer's header; `announcedLength`: its Content-Length, or -1.
    AnswerBody(qint64 limit, const QByteArray& contentEncoding, qint64 announcedLength);
    ~AnswerBody();
    AnswerBody(const AnswerBody&) = delete;
    AnswerBody& operator=(const AnswerBody&) = delete;

    // Takes the next bytes as received; false from the moment the body is over the limit or
    // cannot be decoded.
    bool take(QByteArrayView bytes);
    // At the end of the answer: false when it cannot be decoded (a compressed body cut short).
    bool finish();

    State state() const { return state_; }
    qint64 limit() const { return limit_; }
    // Body bytes taken in so far (inflated when compressed); at most one read past the limit.
    qint64 decodedBytes() const { return decodedBytes_; }
    QByteArray release() { return std::move(body_); }

  private:
    struct Inflater;
    bool inflate(QByteArrayView bytes);
    bool append(const char* data, qsizetype size);

    qint64 limit_;
    State state_ = State::Reading;
    qint64 decodedBytes_ = 0;
    QByteArray body_;
    std::unique_ptr<Inflater> inflater_;  // none: the body travels as it is
};

}  // namespace jardin
