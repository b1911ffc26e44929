#pragma once

#include <QIODevice>

#include "framework/page_value.h"

namespace orvo::framework {

// Reads a shared string as a device, for the web engine to take a served body from without
// a copy of it.
class SharedTextDevice final : public QIODevice {
 public:
  SharedTextDevice(SharedText text, QObject* parent);

  bool isSequential() const override { return false; }
  qint64 size() const override;

 protected:
  qint64 readData(char* data, qint64 most) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  SharedText text_;
};

}  // namespace orvo::framework
