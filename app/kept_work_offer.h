#pragma once
// At the start, the work kept when an earlier session ended without asking (a logout, a
// signal) is offered back: where it is, the document it is the work on, and whether to
// open it. Yes opens it as the document; No forgets the offer and leaves the file where it
// is; Cancel leaves it, and the rest, for the next start. After a Yes the rest wait too.
void Offer_Kept_Work();
