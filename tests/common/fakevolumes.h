#pragma once

#include "settings/chooser.h"

#include <QSet>
#include <QStringList>

#include <memory>

// Volumes whose list and readiness a test changes while a chooser uses them.
struct VolumeState
{
    QStringList roots;
    QSet<QString> notReady;
};

class FakeVolumes final : public pinrolla::Volumes
{
public:
    explicit FakeVolumes(std::shared_ptr<VolumeState> state) : m_state(std::move(state)) {}
    QStringList roots() const override { return m_state->roots; }
    bool isReady(const QString &root) const override { return !m_state->notReady.contains(root); }

private:
    std::shared_ptr<VolumeState> m_state;
};
