/*
 * Implements a control's two connection points and the container that hands them out. Each
 * ConnectionPoint keeps its sinks as cookie and interface pairs, with cookies counted up from 1,
 * and passes its reference counting to the owning control. Enumerators work over a copy of the
 * sinks or points, so connecting or disconnecting during an enumeration does not change what it
 * yields. Fire and NotifyChanged call the sinks through copies taken by Sinks, and they look at no
 * sink's result.
 */
#include "ConnectionPoints.h"

#include "ActiveXControl.h"
#include "SnapshotEnumerator.h"

#include <olectl.h>

#include <algorithm>

namespace {

using Connection = std::pair<DWORD, ComPtr<IUnknown>>;

// Each CONNECTDATA handed out carries its own reference to the sink, which the receiver of the
// enumeration releases.
CONNECTDATA HandOutConnection(const Connection& connection) {
    connection.second->AddRef();
    return CONNECTDATA{connection.second.Get(), connection.first};
}

// Each point handed out by the enumerator carries its own reference, released by whoever receives
// it.
IConnectionPoint* HandOutPoint(const ComPtr<IConnectionPoint>& point) {
    point->AddRef();
    return point.Get();
}

using ConnectionsEnumerator = SnapshotEnumerator<IEnumConnections, CONNECTDATA, Connection, &HandOutConnection>;
using PointsEnumerator =
    SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, ComPtr<IConnectionPoint>, &HandOutPoint>;

// Hands out a new enumerator over snapshot.
template <typename Enumerator, typename Interface, typename Held>
HRESULT NewEnumerator(std::vector<Held> snapshot, Interface** enumerator) {
    // The enumerator shares the snapshot through a const shared_ptr and starts at position 0; a
    // null result from Create is reported as out of memory.
    ComPtr<Enumerator> made = Enumerator::Create(std::make_shared<const std::vector<Held>>(std::move(snapshot)), 0);
    *enumerator = made.Detach();
    return *enumerator ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Only IUnknown and IConnectionPoint are answered, both with the same pointer; any other interface
// gives E_NOINTERFACE with a null result.
STDMETHODIMP ConnectionPoint::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// A connection point lives inside its control and keeps the control alive.
STDMETHODIMP_(ULONG) ConnectionPoint::AddRef() { return owner_.AddRef(); }
STDMETHODIMP_(ULONG) ConnectionPoint::Release() { return owner_.Release(); }

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    *container = &container_;
    container_.AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    ComPtr<IUnknown> typed;
    // First asks for the point's own interface; only the event point falls back to IDispatch,
    // while the IPropertyNotifySink point accepts nothing else.
    HRESULT hr = sink->QueryInterface(iid_, reinterpret_cast<void**>(typed.GetAddressOf()));
    // Many hosts answer an event dispinterface only as IDispatch.
    if (FAILED(hr) && !IsEqualIID(iid_, IID_IPropertyNotifySink))
        hr = sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(typed.GetAddressOf()));
    if (FAILED(hr)) return CONNECT_E_CANNOTCONNECT;
    try {
        // The cookie is stored before it is handed out and advanced only after the store succeeds,
        // so a failed emplace leaves *cookie at 0 and uses up no cookie.
        sinks_.emplace_back(nextCookie_, typed);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    // Cookies are unique within a point, so at most one entry matches; an unknown or already
    // removed cookie gives CONNECT_E_NOCONNECTION.
    auto found = std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& entry) { return entry.first == cookie; });
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    sinks_.erase(found);
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (!connections) return E_POINTER;
    *connections = nullptr;
    try {
        // sinks_ is copied into the snapshot by value; a failing copy is caught and reported as
        // out of memory.
        return NewEnumerator<ConnectionsEnumerator>(sinks_, connections);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// Both points receive this container, so GetConnectionPointContainer on either one leads back
// here; the event point takes its IID from the control's EventsIid.
ConnectionPoints::ConnectionPoints(ActiveXControl& owner)
    : ControlPart(owner), events_(owner, *this, owner.EventsIid()),
      propertyNotify_(owner, *this, IID_IPropertyNotifySink) {}

STDMETHODIMP ConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = nullptr;
    try {
        // The list always holds the event point first, then the property notification point.
        return NewEnumerator<PointsEnumerator>(
            std::vector<ComPtr<IConnectionPoint>>{ComPtr<IConnectionPoint>(&events_),
                                                  ComPtr<IConnectionPoint>(&propertyNotify_)},
            points);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ConnectionPoints::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    // Matched by IID alone; any other interface gives CONNECT_E_NOCONNECTION with *point left
    // null.
    if (IsEqualIID(riid, events_.Iid()))
        *point = &events_;
    else if (IsEqualIID(riid, propertyNotify_.Iid()))
        *point = &propertyNotify_;
    else
        return CONNECT_E_NOCONNECTION;
    (*point)->AddRef();
    return S_OK;
}

void ConnectionPoints::Fire(DISPID dispid, VARIANTARG* args, UINT count) {
    // No named arguments are given, so args must hold the event's parameters in reverse order, as
    // DISPPARAMS expects positional arguments.
    DISPPARAMS params{args, nullptr, count, 0};
    // Sinks that do not offer IDispatch are left out by Sinks; the result of each Invoke, a
    // failure included, is not looked at.
    for (const ComPtr<IDispatch>& sink : events_.Sinks<IDispatch>())
        sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

void ConnectionPoints::NotifyChanged(DISPID dispid) {
    // Works over a copy as Fire does; each OnChanged result is ignored.
    for (const ComPtr<IPropertyNotifySink>& sink : propertyNotify_.Sinks<IPropertyNotifySink>())
        sink->OnChanged(dispid);
}
