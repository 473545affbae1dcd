#pragma once
// A picture's bytes for Qt's decoders, given out piece by piece until the read is given up.

#include <QByteArray>
#include <QIODevice>

namespace tintora {

// Reads from the bytes fail once the read in progress on the reading thread has been given up
// (readGivenUp), so a decoder that takes its input a piece at a time, as Qt's JPEG and PNG
// readers do from any device but a QBuffer, ends soon after and lets go of its memory.
class StoppingBuffer : public QIODevice {
public:
    explicit StoppingBuffer(QByteArray bytes);

    bool open(OpenMode mode) override;
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
};

}  // namespace tintora
