// The display label element: a caption that the set-text input may replace.
#pragma once

#include <functional>
#include <string>

#include "values/link.h"
#include "values/state_keeper.h"
#include "values/tdata.h"

namespace gascalc {

class Label {
 public:
  explicit Label(std::string caption) : caption_(std::move(caption)) { StateKeeper::Join(*this); }
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  const std::string& caption() const { return caption_; }
  // Event input set-text: the caption becomes InputAsText of the incoming value, the text
  // input and an empty default (a Real shows as RealToText gives it).
  void SetText(TData& incoming);
  void SetText(TData&& incoming) { SetText(incoming); }
  void SetCaption(std::string caption);

  DataInput textInput;
  std::function<void()> onDisplayChanged;

  // What a state keeper takes and puts back.
  using KeptState = std::string;
  KeptState Keep() const { return caption_; }
  void Restore(const KeptState& caption) {
    if (caption_ != caption) SetCaption(caption);
  }

 private:
  std::string caption_;
};

}  // namespace gascalc
