#pragma once

#include <vector>

#include "platform/share_sheet.h"

namespace vf::platform {

// A share sheet that keeps every request it is given and answers as the test sets.
class FakeShareSheet final : public IShareSheet {
public:
    bool Share(const ShareRequest& request) override {
        m_Requests.push_back(request);
        return m_Result;
    }
    void SetResult(bool taken) { m_Result = taken; }
    const std::vector<ShareRequest>& requests() const { return m_Requests; }

private:
    bool m_Result = true;
    std::vector<ShareRequest> m_Requests;
};

}  // namespace vf::platform
