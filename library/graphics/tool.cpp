// The bases of the drawing tools: the presentation space a tool is
// connected to and the logical font id it may hold there.
#include <tessera/graphics.h>

wGraphicsTool::wGraphicsTool(wPresSpace* ps) { connect(ps); }

wGraphicsTool::~wGraphicsTool() {
    if (presSpace) presSpace->RemoveGraphicsTool(this);
}

void wGraphicsTool::connect(wPresSpace* ps) {
    if (!ps) return;
    presSpace = ps;
    psHandle = static_cast<uint32_t>(ps->GetHandle());
    ps->AddGraphicsTool(this);
}

wConnectedGraphicsTool::wConnectedGraphicsTool(wPresSpace* ps) : wGraphicsTool(ps) {
    flags |= toolConnected;
}

wConnectedGraphicsTool::~wConnectedGraphicsTool() = default;

// The tool leaves its previous space's list: that space would otherwise
// forget the tool's new space when it goes.
long wConnectedGraphicsTool::ConnectTo(wPresSpace* ps) {
    if (!ps || ps == presSpace) return 0;
    if (presSpace) presSpace->RemoveGraphicsTool(this);
    connect(ps);
    return 1;
}

void wConnectedGraphicsTool::DisConnect() {
    if (presSpace) presSpace->RemoveGraphicsTool(this);
    presSpace = nullptr;
}
