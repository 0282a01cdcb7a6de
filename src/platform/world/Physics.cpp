/*
 * Keeps colliders in the order they came on and runs ray casts, trigger contacts and taps over
 * that list, skipping entries that are gone or inactive. Each fixedStep rebuilds the touching
 * pairs, compares them with the last step's contacts and delivers exits before enters, while
 * remove ends a collider's contacts between steps through the same deliverExit. beginFrame turns a
 * mouse press into a raycast from the main camera. Component handlers run in the midst of this and
 * may change the lists, so state is settled before delivery and looked up again afterwards.
 */
#include "platform/world/Physics.h"

#include <algorithm>

#include "platform/world/Camera.h"

namespace engine {

namespace {

bool sameObject(const Collider& a, const Collider& b) { return &a.gameObject() == &b.gameObject(); }

bool isLive(const Collider* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

// ---- queries -----------------------------------------------------------------------------------

bool Physics::candidate(const Collider* c, int layerMask) const {
    if (!isLive(c)) return false;
    if (c->isTrigger && !queriesHitTriggers) return false;
    const int layer = c->gameObject().layer();
    // Layer 3 passes when the mask has bit 3 (value 8). A layer outside 0..31 has no bit and is
    // let through whatever the mask; the range check also keeps the shift defined.
    return !(layer >= 0 && layer < 32 && !(static_cast<std::uint32_t>(layerMask) & (1u << layer)));
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    const Vector3 unit = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (unit.sqrMagnitude() == 0 || !(maxDistance >= 0)) return hits;
    const Ray ray{origin, unit};
    for (const Ref<Collider>& ref : registered) {
        Collider* c = ref.get();
        if (!candidate(c, layerMask)) continue;
        if (auto crossing = c->intersectRay(ray, maxDistance))
            hits.push_back({c, ray.getPoint(crossing->distance), crossing->normal, crossing->distance});
    }
    // Stability keeps equally distant hits in registration order, which raycast matches by
    // replacing its nearest hit only on a strictly smaller distance.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

// The nearest hit in one pass; of equally near hits the collider that came on first wins, as the
// stable sort of raycastAll orders them.
std::optional<RaycastHit> Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) const {
    const Vector3 unit = direction.normalized();
    if (unit.sqrMagnitude() == 0 || !(maxDistance >= 0)) return std::nullopt;
    const Ray ray{origin, unit};
    std::optional<RaycastHit> nearest;
    for (const Ref<Collider>& ref : registered) {
        Collider* c = ref.get();
        if (!candidate(c, layerMask)) continue;
        if (auto crossing = c->intersectRay(ray, maxDistance))
            if (!nearest || crossing->distance < nearest->distance)
                nearest = RaycastHit{c, ray.getPoint(crossing->distance), crossing->normal, crossing->distance};
    }
    return nearest;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, int layerMask) const {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::colliders() const {
    std::vector<Collider*> live;
    for (const Ref<Collider>& ref : registered)
        if (isLive(ref.get())) live.push_back(ref.get());
    return live;
}

std::vector<Collider*> Physics::contactsOf(const Collider& collider) const {
    std::vector<Collider*> found;
    for (const Contact& contact : contacts) {
        // The collider may be on either side of the pair, and the partner is listed only while its
        // reference still holds.
        if (contact.a.get() == &collider && contact.b) found.push_back(contact.b.get());
        if (contact.b.get() == &collider && contact.a) found.push_back(contact.a.get());
    }
    return found;
}

// ---- registry ----------------------------------------------------------------------------------

void Physics::add(Collider& collider) {
    // A repeated add keeps the first entry and its place in the order; a second entry would be hit
    // twice by raycastAll and paired twice in fixedStep.
    for (const Ref<Collider>& ref : registered)
        if (ref.get() == &collider) return;
    registered.emplace_back(collider);
}

void Physics::remove(Collider& collider) {
    std::erase_if(registered, [&](const Ref<Collider>& ref) { return !ref || ref.get() == &collider; });
    // Its contacts end now, while both colliders still exist.
    std::vector<Contact> ended;
    // Contacts are moved out of the list before any exit is delivered, because a handler may
    // disable another collider and re-enter remove while this one is still working.
    std::erase_if(contacts, [&](const Contact& contact) {
        if (contact.a.get() != &collider && contact.b.get() != &collider) return false;
        ended.push_back(contact);
        return true;
    });
    for (const Contact& contact : ended) deliverExit(contact);
}

Physics::Contact* Physics::findContact(const Collider* a, const Collider* b) {
    // Matches the pair in this order only. That is enough because fixedStep builds pairs in
    // registration order, and a collider that leaves and comes back has lost its old contacts in
    // remove.
    for (Contact& c : contacts)
        if (c.a.get() == a && c.b.get() == b) return &c;
    return nullptr;
}

// ---- events ------------------------------------------------------------------------------------

void Physics::deliver(Collider& self, Collider& other, bool enter) {
    GameObject& object = self.gameObject();
    Ref<Collider> keepOther(other);
    // The count is read again on each pass since a handler may add or remove components, and the
    // loop stops once the other collider is gone.
    for (std::size_t i = 0; i < object.componentCount() && keepOther; ++i) {
        Component& c = object.component(i);
        // Checked for each component, so when one handler switches the object off, the remaining
        // components are not called.
        if (!c.isActiveAndEnabled() || !object.activeInHierarchy()) continue;
        if (enter)
            engine.guard(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        else
            engine.guard(c, "onTriggerExit", [&] { c.onTriggerExit(other); });
    }
}

void Physics::deliverExit(const Contact& contact) {
    // Only a side that was sent the enter gets the exit. The references are read again for the
    // second side, as the first side's handlers may have destroyed either collider.
    if (Collider* a = contact.a.get(); a && contact.aKnows && contact.b) deliver(*a, *contact.b, false);
    if (Collider* b = contact.b.get(); b && contact.bKnows && contact.a) deliver(*b, *contact.a, false);
}

void Physics::fixedStep() {
    std::erase_if(registered, [](const Ref<Collider>& ref) { return !ref; });
    std::vector<Collider*>& live = stepLive;
    live.clear();
    for (const Ref<Collider>& ref : registered)
        if (isLive(ref.get())) live.push_back(ref.get());

    // Pairs in touch now, in a stable order (registration order of both sides).
    std::vector<Contact>& now = stepNow;
    std::vector<std::pair<Collider*, Collider*>>& fresh = stepFresh;
    now.clear();
    fresh.clear();
    // Starting j after i visits each pair once, with the earlier registered collider as a.
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            Collider& a = *live[i];
            Collider& b = *live[j];
            // The shape test comes last, so pairs without a trigger or on the same object never
            // reach it.
            if (!(a.isTrigger || b.isTrigger) || sameObject(a, b) || !a.overlaps(b)) continue;
            if (Contact* old = findContact(&a, &b))
                now.push_back(*old);
            else {
                now.push_back({a, b});
                fresh.emplace_back(&a, &b);
            }
        }
    std::vector<Contact>& ended = stepEnded;
    ended.clear();
    for (const Contact& old : contacts)
        if (std::none_of(now.begin(), now.end(),
                         [&](const Contact& c) { return c.a.get() == old.a.get() && c.b.get() == old.b.get(); }))
            ended.push_back(old);
    // The new contacts take effect before any handler runs, so contactsOf and remove already see
    // this step's state. The old list's storage goes back to stepNow for reuse.
    std::swap(contacts, now);
    now.clear();

    // Handlers may switch colliders off (which ends their contacts at once) or on again, so each
    // pair is looked up again before each delivery.
    for (const Contact& contact : ended) deliverExit(contact);
    // These raw pointers may outlive their colliders once handlers run, so they are only compared
    // as addresses until findContact confirms the pair. A pair switched off and on again in
    // between is not found here and counts as new in the next step.
    for (const auto& [a, b] : fresh) {
        if (Contact* c = findContact(a, b)) {
            // Set before delivery: if a's handler disables a collider of the pair, remove sends a
            // its exit, while b, which has heard nothing, gets none. The contact is looked up
            // again for b because that removal can shift or erase the element.
            c->aKnows = true;
            deliver(*a, *b, true);
        }
        if (Contact* c = findContact(a, b)) {
            c->bKnows = true;
            deliver(*b, *a, true);
        }
    }
    ended.clear();
}

void Physics::beginFrame() {
    if (!engine.input().getMouseButtonDown(0)) return;
    Camera* camera = Camera::main(engine);
    if (!camera) return;
    const Ray ray = camera->screenPointToRay(engine.input().mousePosition());
    // The reach is measured from the near plane, where the ray starts. Triggers can take the tap
    // too while queriesHitTriggers is on.
    const auto hit = raycast(ray, camera->farClipPlane);
    if (!hit) return;
    GameObject& object = hit->gameObject();
    Ref<GameObject> keep(object);
    // A handler may destroy the tapped object or change its components, so both the reference and
    // the count are checked before each call.
    for (std::size_t i = 0; i < object.componentCount() && keep; ++i) {
        Component& c = object.component(i);
        if (c.isActiveAndEnabled()) engine.guard(c, "onMouseDown", [&] { c.onMouseDown(); });
    }
}

}  // namespace engine
