#include "services/AnswerBody.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace jardin {

namespace {

constexpr qsizetype kFirstReserve = 64 * 1024;
constexpr uInt kInflateStep = 64 * 1024;

// A zlib stream starts with a header whose check bits make it a multiple of 31; a raw deflate
// stream has none (servers send both as "deflate").
bool startsZlibStream(QByteArrayView head) {
    const auto cmf = static_cast<unsigned char>(head[0]);
    const auto flg = static_cast<unsigned char>(head[1]);
    return (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0;
}

}  // namespace

struct AnswerBody::Inflater {
    explicit Inflater(bool gzip) : gzip(gzip) {
        if (gzip)
            started = inflateInit2(&stream, 15 + 16) == Z_OK;
    }
    ~Inflater() {
        if (started)
            inflateEnd(&stream);
    }
    bool gzip;
    bool started = false;
    bool ended = false;
    QByteArray head;  // deflate: the first bytes, until they tell which stream it is
    z_stream stream{};
    std::array<char, kInflateStep> out;
};

AnswerBody::AnswerBody(qint64 limit, const QByteArray& contentEncoding, qint64 announcedLength)
    : limit_(limit) {
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        inflater_ = std::make_unique<Inflater>(true);
    else if (encoding == "deflate")
        inflater_ = std::make_unique<Inflater>(false);
    else if (!encoding.isEmpty() && encoding != "identity")
        state_ = State::Undecodable;
    if (!inflater_ && announcedLength > 0 && announcedLength <= limit_)
        body_.reserve(announcedLength);
}

AnswerBody::~AnswerBody() = default;

bool AnswerBody::take(QByteArrayView bytes) {
    if (state_ != State::Reading)
        return false;
    return inflater_ ? inflate(bytes) : append(bytes.data(), bytes.size());
}

bool AnswerBody::finish() {
    if (state_ != State::Reading)
        return false;
    const Inflater* z = inflater_.get();
    const bool cutShort = z && ((z->started && !z->ended && z->stream.total_in > 0) ||
                                (!z->started && !z->head.isEmpty()));
    if (cutShort)
        state_ = State::Undecodable;
    return !cutShort;
}

bool AnswerBody::inflate(QByteArrayView bytes) {
    Inflater& z = *inflater_;
    if (!z.started) {
        z.head += bytes;
        if (z.head.size() < 2)
            return true;
        z.started = inflateInit2(&z.stream, startsZlibStream(z.head) ? 15 : -15) == Z_OK;
        bytes = z.head;
    }
    if (!z.started) {
        state_ = State::Undecodable;
        return false;
    }
    z.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.stream.avail_in = static_cast<uInt>(bytes.size());
    while (z.stream.avail_in > 0) {
        if (z.ended) {
            if (!z.gzip)
                break;                // bytes after a deflate stream's end mean nothing
            inflateReset(&z.stream);  // gzip members may follow one another
            z.ended = false;
        }
        z.stream.next_out = reinterpret_cast<Bytef*>(z.out.data());
        z.stream.avail_out = kInflateStep;
        const int result = ::inflate(&z.stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            state_ = State::Undecodable;
            body_ = QByteArray();
            return false;
        }
        z.ended = result == Z_STREAM_END;
        if (!append(z.out.data(), kInflateStep - z.stream.avail_out))
            return false;
        if (result == Z_BUF_ERROR)
            break;
    }
    z.head = QByteArray();
    return true;
}

bool AnswerBody::append(const char* data, qsizetype size) {
    if (size <= 0)
        return true;
    decodedBytes_ += size;
    if (decodedBytes_ > limit_) {
        state_ = State::TooLarge;
        body_ = QByteArray();
        return false;
    }
    const qsizetype needed = body_.size() + size;
    if (needed > body_.capacity())
        body_.reserve(static_cast<qsizetype>(
            std::min<qint64>(limit_, std::max({needed, 2 * body_.capacity(), kFirstReserve}))));
    body_.append(data, size);
    return true;
}

}  // namespace jardin
