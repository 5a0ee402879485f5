#pragma once
// A store that the feed refresh empties (RepositoriesClearController).

namespace korvan {

class IClearableRepository {
public:
    virtual ~IClearableRepository() = default;
    virtual void Clear() = 0;
};

}  // namespace korvan
