/*
 * Adds a typed value and a typed group value to the radio row and derives the selected state from
 * comparing them. Each setter for either value ends in refresh(), which passes the result to the
 * base for painting. A tap only calls the callback: the circle stays as it is until the owner
 * answers with setGroupValue().
 */
#pragma once

#include "common_widget/buttons/common_radio_base.h"

#include <functional>
#include <optional>
#include <utility>

// A radio row for `value` against the group's value. A tap anywhere on the
// row reports `value`, also when it is already the group's value.
template <typename T> class CommonRadio : public CommonRadioBase {
public:
    using OnChanged = std::function<void(const T&)>;

    CommonRadio(T value, std::optional<T> groupValue, OnChanged onChanged,
                const QString& label = QString(), QWidget* parent = nullptr)
        : CommonRadioBase(parent), value_(std::move(value)), groupValue_(std::move(groupValue)),
          onChanged_(std::move(onChanged)) {
        setLabel(label);
        refresh();
    }

    const T& value() const { return value_; }
    void setValue(T value) {
        value_ = std::move(value);
        refresh();
    }
    const std::optional<T>& groupValue() const { return groupValue_; }
    void setGroupValue(std::optional<T> groupValue) {
        groupValue_ = std::move(groupValue);
        refresh();
    }
    void setOnChanged(OnChanged onChanged) { onChanged_ = std::move(onChanged); }

protected:
    // Leaves groupValue_ untouched, so the owner can refuse a choice by not setting it. Without a
    // callback the tap has no effect.
    void activate() override {
        if (onChanged_) {
            onChanged_(value_);
        }
    }

private:
    // Needs T to have operator==. An empty group value selects nothing, and testing it first keeps
    // it from being dereferenced. For value 2, a group value of 2 selects the row, while 3 or none
    // does not.
    void refresh() { setSelected(groupValue_.has_value() && *groupValue_ == value_); }

    T value_;
    std::optional<T> groupValue_;
    OnChanged onChanged_;
};
