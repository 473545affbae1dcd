#include "platform/backing_store_warm_up.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tintora {

BackingStoreWarmUp::BackingStoreWarmUp(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    if (!store) {
        return;
    }
    // The size the first paint would give it, so that the paint finds it made.
    store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) {
        return;
    }
    auto* image = static_cast<QImage*>(device);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image->constBits()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(image->constBits()) + static_cast<std::uintptr_t>(image->sizeInBytes());
    if (end <= start) {
        return;
    }
    // Takes the pages as writing would, their contents left as they are. A kernel before 5.14
    // refuses the advice, and the paint takes the pages as before.
    m_taking.emplace([start, end] {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    });
}

BackingStoreWarmUp::~BackingStoreWarmUp() = default;

}  // namespace tintora
