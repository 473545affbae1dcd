#pragma once
// Standard output of work done on several threads, file by file in the inputs' order: each
// file's text is printed as soon as it and every file before it are done, so only the files
// finished ahead of a slower one are ever held.

#include <QByteArray>

#include <map>
#include <mutex>

namespace tintora {

class OrderedOutput {
public:
    // Takes file `id`'s text, already in terminal bytes; each id once, empty when it prints nothing.
    void done(int id, QByteArray text);

private:
    std::mutex m_mutex;
    int m_next = 0;                     // the first file not printed yet
    std::map<int, QByteArray> m_ahead;  // files done before m_next was
};

}  // namespace tintora
