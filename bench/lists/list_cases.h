#pragma once

// The cases of the lists benchmark. Each case measures one list over `runs`
// runs against `backend` (signed in as `profiles`) and prints its figures;
// it returns false when the list did not load or scroll as it should.

class FakeBackend;
class UserProfileProvider;

namespace ListCases {

bool chatContacts(FakeBackend &backend, UserProfileProvider &profiles, int runs);
bool ranking(FakeBackend &backend, UserProfileProvider &profiles, int runs);
bool scoreHistory(FakeBackend &backend, UserProfileProvider &profiles, int runs);

} // namespace ListCases
